#include "engine/clsChecadas.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tSqlMake.h"
#include "engine/BloqueChecadas.h"
#include "engine/DiaDeTrabajo.h"
#include "engine/ResolutorTurnos.h"
#include "engine/RutinasAsistenciaMotor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <vector>

namespace {
const QString kModChecadas = QStringLiteral("clsChecadas");
// The placement's reads report module and routine with no statement text.
const kv::sql::Donde kColoca = kv::sql::Donde::sinSentencia(kModChecadas, QStringLiteral("Inserta_Checada"));
const kv::sql::Donde kComedor = kv::sql::Donde::sinSentencia(kModChecadas, QStringLiteral("Inserta_ChecadaComedor"));

int entero(const QString& s)
{
    return int(RutinasAsistencia::lVal(s));
}

int segDia(const QDateTime& t) { return t.time().msecsSinceStartOfDay() / 1000; }

qint64 minutoDe(const QDateTime& t) { return t.toSecsSinceEpoch() / 60; }

// Date of a two-digit year, read in the window 1930-2029, with rolling month and day.
QDate fechaRodante(int yy, int mm, int dd)
{
    const int y = yy < 30 ? 2000 + yy : 1900 + yy;
    QDate d(y, 1, 1);
    d = d.addMonths(mm - 1);
    return d.addDays(dd - 1);
}

bool digitoAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A line of a clock's USB export: leading blanks, an employee number of 1 to 9 ASCII digits, one
// blank or TAB, then "YYYY-MM-DD hh:mm:ss" with every digit and separator in place and a real
// date and time; whatever follows is the clock's own (verification, status). Anything else is
// refused whole: a name after the number, a longer number or a longer prefix would otherwise
// give another employee or shift the time.
bool leeLineaUsb(QStringView s, long& emp, QDateTime& t)
{
    const auto blanco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype i = 0;
    while (i < s.size() && blanco(s[i])) ++i;
    const qsizetype ini = i;
    while (i < s.size() && digitoAscii(s[i])) ++i;
    const qsizetype digitos = i - ini;
    if (digitos < 1 || digitos > 9 || i >= s.size() || !blanco(s[i])) return false;
    const QStringView f = s.mid(i + 1);
    static constexpr char kForma[] = "0000-00-00 00:00:00";
    constexpr qsizetype largo = sizeof(kForma) - 1;
    if (f.size() < largo) return false;
    for (qsizetype k = 0; k < largo; ++k)
        if (kForma[k] == '0' ? !digitoAscii(f[k]) : f[k] != QLatin1Char(kForma[k])) return false;
    const auto num = [&](qsizetype desde, qsizetype n) { return f.mid(desde, n).toInt(); };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime h(num(11, 2), num(14, 2), num(17, 2));
    if (!d.isValid() || !h.isValid()) return false;
    t = QDateTime(d, h);
    if (!t.isValid()) return false;
    emp = s.mid(ini, digitos).toLong();
    return true;
}

QDateTime fechaCampo(const QString& campo)
{
    // Day first, as the regional settings of the machine write it.
    // Each date form alone or followed by a time, as a clock or a spreadsheet writes them.
    const QString t = campo.trimmed();
    for (const char* f : {"d/M/yyyy", "d/M/yy", "d-M-yyyy", "d-M-yy", "yyyy-MM-dd"})
        for (const char* h : {"", " H:mm:ss", " H:mm"}) {
            QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f) + QString::fromLatin1(h));
            if (d.isValid()) {
                if (d.date().year() < 1930) d = d.addYears(100);
                return d;
            }
        }
    return QDateTime();
}

// A punch's day row written with one fixed statement text per kind of write, every value bound
// (a bulk placement on SQLite writes thousands): the row the statement builder writes, without
// building its text per punch. The rows changed, or -1 (nothing reported).
struct DiaFijo {
    QDate fecha, entrada;
    long empleado = 0;
    int turno = 0, ccto = 0, depto = 0, e1 = 0, s1 = 0, e2 = 0, s2 = 0, slot = 0;
    bool nueva = false, turnoCambiado = false;
};

long escribeDiaFijo(const DiaFijo& d)
{
    static const char* const kCasillas[] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"};
    static const QString kModificado = Sql::fechaParam(QDateTime(Sql::zeroDate(), QTime(0, 0)));
    const int casillas[] = {d.e1, d.s1, d.e2, d.s2};
    if (d.nueva) {
        static const QString kInserta = [] {
            QString s = QStringLiteral("INSERT INTO [Registro Movimientos] ([REG_FCH],[REG_EMPCVE],[REG_TURNO],[REG_CCTO],[REG_DEPTO]");
            for (const char* c : kCasillas) s += QStringLiteral(",[") + QLatin1String(c) + QLatin1Char(']');
            s += QStringLiteral(",[REG_FECHAENT]");
            for (const char* c : {"REG_HESUPCVE", "REG_HEHORAS", "REG_CIMPORTE", "REG_COM1", "REG_COM2", "REG_COM3", "Reg_esInc",
                                  "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso", "Reg_PagVac",
                                  "Reg_IniPer", "Reg_MinPer", "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo", "Reg_PagarIncapacidad"})
                s += QStringLiteral(",[") + QLatin1String(c) + QLatin1Char(']');
            s += QStringLiteral(",[REG_MODIFICADO],[Reg_EsFestivo]) VALUES (?,?,?,?,?,?,?,?,?,?");
            for (int i = 0; i < 20; ++i) s += QStringLiteral(",0");
            return s + QStringLiteral(",?,0)");
        }();
        QVariantList v{Sql::fechaParam(d.fecha), qint64(d.empleado), qint64(d.turno), qint64(d.ccto), qint64(d.depto)};
        for (int i = 0; i < 4; ++i) v << qint64(d.slot == i + 1 ? casillas[i] : 0);
        v << Sql::fechaParam(d.slot == 1 ? d.entrada : Sql::zeroDate()) << kModificado;
        return kv::cnn().execute(kInserta, v);
    }
    // One text per slot, with or without the shift.
    static QString kActualiza[5][2];
    QString& sql = kActualiza[std::clamp(d.slot, 0, 4)][d.turnoCambiado ? 1 : 0];
    QVariantList v;
    if (d.turnoCambiado) v << qint64(d.turno);
    if (d.slot >= 1 && d.slot <= 4) v << qint64(casillas[d.slot - 1]);
    if (d.slot == 1) v << Sql::fechaParam(d.entrada);
    v << Sql::fechaParam(d.fecha) << qint64(d.empleado);
    if (sql.isEmpty()) {
        QString s = QStringLiteral("UPDATE [Registro Movimientos] SET ");
        if (d.turnoCambiado) s += QStringLiteral("[REG_TURNO]=?,");
        if (d.slot >= 1 && d.slot <= 4) s += QLatin1Char('[') + QLatin1String(kCasillas[d.slot - 1]) + QStringLiteral("]=?,");
        if (d.slot == 1) s += QStringLiteral("[REG_FECHAENT]=?,");
        sql = s + QStringLiteral("[Reg_EsFestivo]=0 where [REG_FCH]=? and [REG_EMPCVE]=?");
    }
    return kv::cnn().execute(sql, v);
}

// A time of the day as a clock or a spreadsheet writes it: "8:00", "08:00:30", or the digits of
// HHMM ("0800", "800", "1830"; "2400", "0060" and "8 :30" are no time of the day). One or two
// digits ("8", "08", "30") say no minute: an hour or minutes after midnight, nobody can tell which.
QTime horaCampo(const QString& campo)
{
    const QString t = campo.trimmed();
    if (t.size() >= 3 && t.size() <= 4 && std::all_of(t.begin(), t.end(), digitoAscii)) {
        const QString hhmm = t.rightJustified(4, QLatin1Char('0'));
        return QTime(hhmm.left(2).toInt(), hhmm.mid(2, 2).toInt());
    }
    for (const char* f : {"H:mm:ss", "H:mm", "HH:mm:ss"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(f));
        if (h.isValid()) return h;
    }
    return QTime();
}

// The employee of a punch line: ASCII digits only, as a clock writes it, blanks only around them,
// a whole number above 0. A sign, a point or an exponent ("+7", "7.", "6E4") is a damaged field,
// never another employee.
bool empleadoCampo(const QString& campo, long& empleado)
{
    const QString t = campo.trimmed();
    if (t.isEmpty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), digitoAscii)) return false;
    const qint64 n = t.toLongLong();
    if (n < 1 || n > 2147483647) return false;
    empleado = long(n);
    return true;
}

// The fields of a comma-separated punch line. A field in double quotes (as a spreadsheet writes
// it) is its text, commas and doubled quotes included. A line of semicolons (as a spreadsheet in
// Spanish saves a .csv) is named as such rather than read as one field.
bool camposCsv(const QString& linea, QStringList& f, QString& motivo)
{
    if (!linea.contains(QLatin1Char(',')) && linea.contains(QLatin1Char(';'))) {
        motivo = QStringLiteral("separada por punto y coma; el archivo debe estar separado por comas");
        return false;
    }
    f.clear();
    const auto blanco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const qsizetype n = linea.size();
    qsizetype i = 0;
    for (;;) {
        qsizetype j = i;
        while (j < n && blanco(linea[j])) ++j;
        if (j < n && linea[j] == QLatin1Char('"')) {
            QString campo;
            for (++j;; ++j) {
                if (j >= n) {
                    motivo = QStringLiteral("comillas sin cerrar");
                    return false;
                }
                if (linea[j] != QLatin1Char('"')) campo += linea[j];
                else if (j + 1 < n && linea[j + 1] == QLatin1Char('"')) campo += linea[++j];
                else break;
            }
            ++j;
            while (j < n && blanco(linea[j])) ++j;
            if (j < n && linea[j] != QLatin1Char(',')) {
                motivo = QStringLiteral("texto después de las comillas");
                return false;
            }
            f << campo;
            i = j;
        } else {
            const qsizetype coma = linea.indexOf(QLatin1Char(','), i);
            f << linea.mid(i, coma < 0 ? -1 : coma - i);
            i = coma < 0 ? n : coma;
        }
        if (i >= n) break;
        ++i; // the comma
    }
    return true;
}

const QString kEmpleadoNoValido = QStringLiteral("número de empleado no válido");
const QString kFechaNoValida = QStringLiteral("fecha no válida");
} // namespace

clsChecadas::clsChecadas() : m_par(cParametrosMotor::actuales()) {}

void clsChecadas::crearServicios()
{
    m_par = cParametrosMotor::actuales();
    m_horario = std::make_unique<cHorario>();
    m_cctos = std::make_unique<tbCCtos>(m_horario.get());
    m_puestos = std::make_unique<tbPuestos>(m_horario.get());
    m_descansos = std::make_unique<tCacheEmpDescansos>();
    // Every programmed week is read once: the cache picks, per date, the newest week starting
    // on or before it, so later weeks never answer for an earlier punch.
    m_descansos->Leer(QDate(9999, 12, 31), 0, true);
    m_auditoria = std::make_unique<cAuditoria>();
}

namespace {
// The punch is already in the raw log (or repeats one within the waiting time).
const QString kRechazoRepetida = QStringLiteral("Está tratando de registrarse dos veces");
} // namespace

void clsChecadas::rechaza(const QString& motivo)
{
    m_rechazo = motivo;
}

void clsChecadas::log(const QString& texto, int estilo)
{
    Globales::AgregarComentario(texto, m_log, estilo);
}

void clsChecadas::Inicializa(Globales::LogBox* p_richText, int p_iOrigen)
{
    m_log = p_richText;
    m_iOrigen = p_iOrigen;
    nuevaCorrida();
    // An import starts clean: what a stopped run of this workstation left staged is dropped.
    for (const QString& c : corridasAbandonadas())
        Sql::SqlDelete(QStringLiteral("[Checadas Temporales]"), QStringLiteral("Corrida = ") + Sql::quote(c));
    m_lEmpComidas = 0;
    m_bSincroniza = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTACTI"), 0)) == 1;
    crearServicios();
}

void clsChecadas::InicializaRecolectar(Globales::LogBox* p_richText, int p_iOrigen)
{
    m_log = p_richText;
    m_iOrigen = p_iOrigen;
    nuevaCorrida();
    // A collection places what an interrupted run of this workstation left staged (the clock
    // may have erased those punches already). Taking a run over is one statement, so two
    // workstations never both take it.
    for (const QString& c : corridasAbandonadas())
        kv::sql::ejecutar(QStringLiteral("UPDATE [Checadas Temporales] SET Corrida = ? WHERE Corrida = ?"), {m_sCorrida, c},
                          {kModChecadas, QStringLiteral("InicializaRecolectar")});
    crearServicios();
    m_bSincroniza = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTACTI"), 0)) == 1;
    if (m_bSincroniza) abrirExterna();
}

void clsChecadas::InicializaReproceso()
{
    crearServicios();
}

namespace {
// The runs this process has open, so that a run left by an earlier processor of this process
// is told from one still working.
QMutex g_corridasMutex;
QSet<QString> g_corridas;

// This workstation's part of a run key.
QString equipo()
{
    static const QString e = QString::number(qHash(QSysInfo::machineHostName()) & 0xffffffffu, 16).rightJustified(8, QLatin1Char('0'));
    return e;
}

// A run of this workstation whose process has ended, or of this process and closed.
bool corridaAbandonada(const QString& corrida)
{
    const QStringList p = corrida.split(QLatin1Char('-'));
    if (p.size() != 4 || p[1] != equipo()) return false;
    bool ok = false;
    const qint64 pid = p[2].toLongLong(&ok, 16);
    if (!ok) return false;
    if (pid == QCoreApplication::applicationPid()) {
        QMutexLocker l(&g_corridasMutex);
        return !g_corridas.contains(corrida);
    }
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
} // namespace

void clsChecadas::nuevaCorrida()
{
    // The previous run of this processor is over: its rows go. So do the rows of runs begun more
    // than two days ago (a workstation that stopped mid-run); any other workstation's current
    // run is left alone.
    if (!m_sCorrida.isEmpty()) {
        LimpiaEtapa();
        QMutexLocker l(&g_corridasMutex);
        g_corridas.remove(m_sCorrida);
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    Sql::SqlDelete(QStringLiteral("[Checadas Temporales]"),
                   QStringLiteral("Corrida <> '' AND Corrida < ") + Sql::quote(ahora.addDays(-2).toString(QStringLiteral("yyyyMMddHHmmss"))));
    // Start time first, so that an old run is told by its key; then the workstation and process,
    // and a random part that keeps two runs starting in the same second apart.
    m_sCorrida = ahora.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('-') + equipo() + QLatin1Char('-')
                 + QString::number(QCoreApplication::applicationPid(), 16).rightJustified(8, QLatin1Char('0')) + QLatin1Char('-')
                 + QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    QMutexLocker l(&g_corridasMutex);
    g_corridas.insert(m_sCorrida);
}

QStringList clsChecadas::corridasAbandonadas()
{
    // Rows staged before runs had keys count as abandoned as well.
    QStringList out;
    const QString sql = QStringLiteral("SELECT DISTINCT Corrida FROM [Checadas Temporales] WHERE Corrida <> ?");
    nRecordset rs = kv::cnn().open(sql, {m_sCorrida});
    for (; !rs.eof(); rs.moveNext()) {
        const QString c = rs.text(QStringLiteral("Corrida"));
        if (c.isEmpty() || corridaAbandonada(c)) out << c;
    }
    return out;
}

QString clsChecadas::sqlEtapa() const
{
    return QStringLiteral("SELECT EMPCVE,CHECADA,ENTRADASALIDA,CCTODEPTO  FROM [CHECADAS TEMPORALES] WHERE Corrida = ")
           + Sql::quote(m_sCorrida) + QStringLiteral(" ORDER BY EMPCVE,CHECADA");
}

clsChecadas::~clsChecadas()
{
    // The rows stay for the next run of this workstation to find (a collection places them).
    QMutexLocker l(&g_corridasMutex);
    g_corridas.remove(m_sCorrida);
}

bool clsChecadas::LimpiaEtapa()
{
    m_etapa.clear(); // held rows of the run go with it
    if (m_sCorrida.isEmpty() || !kv::hasCompanyConnection()) return true;
    return Sql::SqlDelete(QStringLiteral("[Checadas Temporales]"), QStringLiteral("Corrida = ") + Sql::quote(m_sCorrida)) >= 0;
}

bool clsChecadas::bloqueaEmpleado(long numero, bool porEmpleado, QString* conLectura)
{
    // SQLite's write lock, taken when the punch's transaction began, already serialises it.
    nConnection& c = kv::cnn();
    if (c.provider() != nProviderPostgres || (c.transactionDepth() == 0 && !m_empiezaConBloqueo)) return true;
    // Held to the end of the transaction. First key: employee numbers and card numbers apart, and
    // per company schema, since advisory locks are shared by the whole database: two companies of
    // one server never wait for each other's employee 7.
    const QString sql = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema() || ':%1'), %2)")
                            .arg(porEmpleado ? 73011 : 73012)
                            .arg(qint32(numero));
    if (!m_empiezaConBloqueo) return kv::sql::abrir(c, sql, {}, {kModChecadas, QStringLiteral("Inserta_Checada")}).ok();
    // The punch's own transaction begins with the lock, in one round trip; with the read that
    // follows it when the caller takes the lock to run it there.
    m_empiezaConBloqueo = false;
    if (conLectura) {
        *conLectura = sql;
        return true;
    }
    for (;;) {
        if (c.beginTransWith(sql)) {
            m_transaccionPropia = true;
            return true;
        }
        if (ManejaError(kModChecadas, QStringLiteral("Inserta_Checada"), QString(), true) != kv::vbRetry) return false;
    }
}

bool clsChecadas::abrirExterna()
{
    const QString datos = RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES"), 0);
    if (datos.trimmed().size() <= 5) return false;
    const QStringList f = datos.split(QLatin1Char('|'));
    QString host = f.value(0).trimmed();
    int port = 5432;
    if (host.contains(QLatin1Char(':'))) {
        port = host.section(QLatin1Char(':'), 1).toInt();
        host = host.section(QLatin1Char(':'), 0, 0);
    }
    // The settings window stores the password sealed; older settings hold it in clear.
    bool abierta = false;
    QString sello;
    const QString password = Secrets::fromStored(f.value(3), &abierta, &sello);
    // Opening a connection, not a statement: the runner has nothing to run again.
    for (;;) {
        m_externa = std::make_unique<nConnection>();
        if (abierta && m_externa->openPostgres(host, port, f.value(1).trimmed(), f.value(2).trimmed(), password)) return true;
        Globales::raiseErr(Globales::ErrClass::Database, 0, abierta ? m_externa->lastError().description : sello);
        if (ManejaError(kModChecadas, QStringLiteral("inicializa"), QString(), true) == 4) continue;
        m_externa.reset();
        return false;
    }
}

QString clsChecadas::textoFecha(const QDateTime& t) const
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime clsChecadas::restaMinutos(const QDateTime& t, int m) const
{
    return t.addSecs(-qint64(m > 0 ? m : m_par.ETANTICIP) * 60);
}

bool clsChecadas::leerContador()
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Contador FROM [Checadas Temporales] order by contador desc LIMIT 1"), {},
                                   {kModChecadas, QStringLiteral("AgregarChecadas")});
    if (!rs.ok()) return false;
    if (!rs.eof()) m_lContador = long(rs.toLong(QStringLiteral("Contador")));
    return true;
}

namespace {
// An element of a PostgreSQL array literal, quoted.
QString elementoArreglo(const QString& v)
{
    QString e = v;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + e + QLatin1Char('"');
}
} // namespace

void clsChecadas::EtapaPorLotes(bool activa)
{
    if (!activa) VaciaEtapa();
    m_etapaPorLotes = activa;
}

bool clsChecadas::VaciaEtapa()
{
    if (m_etapa.empty()) return true;
    // The same values as one row at a time, bound, in one statement. On PostgreSQL its text is
    // the same for any number of rows (arrays, prepared once); on SQLite one group of values a
    // row. A counter another run took meanwhile fails the statement as a whole: it is read
    // again and the rows numbered anew past the highest one stored, as a single row is.
    const bool pg = kv::cnn().provider() == nProviderPostgres;
    QString sql;
    if (pg) {
        sql = QStringLiteral("INSERT INTO [Checadas Temporales] (EmpCve, Checada, Contador, EntradaSalida, CCTODEPTO, Corrida) "
                             "SELECT e, c, n, s, d, ? FROM unnest(CAST(? AS integer ARRAY), CAST(? AS timestamp ARRAY), "
                             "CAST(? AS integer ARRAY), CAST(? AS smallint ARRAY), CAST(? AS varchar ARRAY)) AS f(e, c, n, s, d)");
    } else {
        sql = QStringLiteral("INSERT INTO [Checadas Temporales] (EmpCve, Checada, Contador, EntradaSalida, CCTODEPTO, Corrida) VALUES ");
        for (size_t i = 0; i < m_etapa.size(); ++i) sql += i == 0 ? QStringLiteral("(?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?)");
    }
    for (int intento = 0;; ++intento) {
        QVariantList params;
        long contador = m_lContador;
        if (pg) {
            QStringList emp, hora, numeros, es, cc;
            for (const Etapa& e : m_etapa) {
                emp << QString::number(e.emp);
                hora << elementoArreglo(Sql::fechaParam(e.t));
                numeros << QString::number(++contador);
                es << QString::number(e.entSalida);
                cc << (e.cctoDepto.isNull() ? QStringLiteral("NULL") : elementoArreglo(e.cctoDepto)); // as a single row stores it
            }
            const auto arreglo = [](const QStringList& l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); };
            params = {m_sCorrida, arreglo(emp), arreglo(hora), arreglo(numeros), arreglo(es), arreglo(cc)};
        } else {
            params.reserve(qsizetype(m_etapa.size() * 6));
            for (const Etapa& e : m_etapa) {
                params << qint64(e.emp) << Sql::fechaParam(e.t) << qint64(++contador) << qint64(e.entSalida)
                       << QVariant(QString(e.cctoDepto)) << QVariant(m_sCorrida);
            }
        }
        if (kv::cnn().execute(sql, params) > 0) {
            m_lContador = contador;
            m_etapa.clear();
            return true;
        }
        if (intento < 100 && kv::cnn().lastError().kind == nErrorKind::Constraint) {
            leerContador();
            continue;
        }
        if (ManejaError(kModChecadas, QStringLiteral("AgregarChecadas"), sql, true) != kv::vbRetry) {
            m_etapa.clear();
            return false;
        }
    }
}

void clsChecadas::stage(long emp, const QDateTime& t, int entSalida, const QString& cctoDepto)
{
    if (m_sCorrida.isEmpty()) nuevaCorrida();
    if (m_etapaPorLotes) {
        m_etapa.push_back({emp, t, entSalida, cctoDepto});
        if (m_etapa.size() >= 100) VaciaEtapa();
        return;
    }
    // The counter is the table's key and other workstations stage at the same time: a number
    // another run took meanwhile is read again, past the highest one stored. That clash is
    // answered here without a report, so this loop is not the statement runner's.
    for (int intento = 0;; ++intento) {
        ++m_lContador;
        tSqlMake m;
        m.Inicializa(QStringLiteral("[Checadas Temporales]"), tSqlMake::Insert);
        m.Add(QStringLiteral("EmpCve"), qint64(emp));
        m.Add(QStringLiteral("Checada"), t, true, tSqlMake::DateTime);
        m.Add(QStringLiteral("Contador"), qint64(m_lContador));
        m.Add(QStringLiteral("EntradaSalida"), entSalida);
        m.Add(QStringLiteral("CCTODEPTO"), cctoDepto, true, tSqlMake::String);
        m.Add(QStringLiteral("Corrida"), m_sCorrida, true, tSqlMake::String);
        if (m.Run() > 0) return;
        if (intento < 100 && kv::cnn().lastError().kind == nErrorKind::Constraint) {
            leerContador();
            continue;
        }
        if (ManejaError(kModChecadas, QStringLiteral("AgregarChecadas"), m.sql(), true) != kv::vbRetry) return;
    }
}



bool clsChecadas::AgregarChecadas(const QString& p_sCad, bool p_bImportando, bool p_bSoloFormatoExterno, bool p_bCsv,
                                  const QDateTime& p_dtInicio, bool p_bBioStar)
{
    if (p_bSoloFormatoExterno) {
        ProcesaArchivoMorvane(p_sCad);
        return false;
    }
    const QDate inicio = p_dtInicio.isValid() ? p_dtInicio.date() : QDate();
    m_lTotal = 0;
    m_bProcesando = true;
    // Read once per processor: an import calls this per line, and a number another workstation
    // took meanwhile is found by the staging itself.
    if (m_lContador == 0 && !leerContador()) return false;
    if (p_sCad.trimmed().size() >= 10) {
        if (p_bCsv) {
            LineaCsv l;
            if (leeLineaCsv(p_sCad, p_bBioStar, l)) {
                if (!(inicio.isValid() && l.dia < inicio)) AgregarLeida(l, p_bBioStar);
            } else {
                log(QStringLiteral("Error en registro, ") + l.motivo + QStringLiteral(": ") + p_sCad.left(80), 1);
                ++m_lTotal;
            }
        } else if (p_sCad.left(5).toLower() == QLatin1String("time=")) {
            Registro r;
            if (!leeLineaTime(p_sCad, r)) {
                log(QStringLiteral("Error en registro, ") + r.motivo + QStringLiteral(": ") + p_sCad.left(80), 1);
                ++m_lTotal;
            } else if (!(inicio.isValid() && r.t.date() < inicio)) {
                AgregarLeido(r, p_sCad);
            }
        } else {
            // A clock's buffer is staged in one transaction: on SQLite one write of the file
            // instead of one per punch, on PostgreSQL one statement and one commit. It is ended
            // before the stop question, so that no other workstation waits on an open prompt.
            // A caller that already holds its rows (a file import) writes them itself: its
            // lines go on being held past this one.
            nConnection& c = kv::cnn();
            bool propia = false;
            const bool retenidas = m_etapaPorLotes;
            const auto empieza = [&] {
                propia = c.provider() == nProviderSqlite && c.transactionDepth() == 0 && c.beginTrans();
                if (c.provider() == nProviderPostgres) EtapaPorLotes(true);
            };
            const auto termina = [&] {
                if (propia && !c.commitTrans()) ManejaError(kModChecadas, QStringLiteral("AgregarChecadas"), QStringLiteral("COMMIT"), true);
                propia = false;
                if (!retenidas) EtapaPorLotes(false); // the held rows are written, in one commit
            };
            const QString& cad = p_sCad;
            empieza();
            try {
                for (int pos = 0; pos < cad.size(); pos += 23) {
                    if (!m_bProcesando) {
                        termina();
                        if (kv::MsgBox(QStringLiteral("¿Seguro que desea detener el proceso de lectura?"),
                                       kv::vbQuestion | kv::vbYesNo)
                            == kv::vbYes)
                            break;
                        m_bProcesando = true;
                        empieza();
                    }
                    const QStringView texto = QStringView(cad).mid(pos, 23);
                    if (texto.trimmed().isEmpty()) break;
                    Registro r;
                    if (!leeRegistro(texto, r)) {
                        log(QStringLiteral("Error en registro, ") + r.motivo + QStringLiteral(": ") + texto.toString(), 1);
                        ++m_lTotal;
                        continue;
                    }
                    if (inicio.isValid() && r.t.date() < inicio) continue;
                    AgregarLeido(r, texto);
                }
            } catch (...) {
                if (propia) c.rollbackTrans();
                m_etapaPorLotes = false;
                m_etapa.clear();
                throw;
            }
            termina();
        }
    }
    if (!p_bImportando) {
        if (!RutinasAsistencia::RegisterGet(QStringLiteral("FILEMORVANE"), 0).trimmed().isEmpty()) ProcesaArchivoMorvane(p_sCad);
    }
    return true;
}

bool clsChecadas::leeLineaCsv(const QString& linea, bool bioStar, LineaCsv& l)
{
    l = LineaCsv{};
    QStringList f;
    if (!camposCsv(linea, f, l.motivo)) return false;
    if (!empleadoCampo(f.value(0), l.empleado)) {
        l.motivo = kEmpleadoNoValido;
        return false;
    }
    const QDateTime d = fechaCampo(f.value(3));
    if (!d.isValid()) {
        l.motivo = kFechaNoValida;
        return false;
    }
    l.dia = d.date();
    if (bioStar) {
        l.checadas << d;
    } else {
        for (int i = 5; i <= 8; ++i) {
            const QString c = f.value(i).trimmed();
            if (c.isEmpty()) continue;
            const QTime h = horaCampo(c);
            if (!h.isValid()) {
                l.motivo = QStringLiteral("hora no válida (") + c + QLatin1Char(')');
                return false;
            }
            l.checadas << QDateTime(d.date(), h);
        }
    }
    l.evento = f.value(1).trimmed();
    return true;
}

bool clsChecadas::leeLineaVorda(const QString& linea, LineaCsv& l)
{
    l = LineaCsv{};
    QStringList f;
    if (!camposCsv(linea, f, l.motivo)) return false;
    if (!empleadoCampo(f.value(0), l.empleado)) {
        l.motivo = kEmpleadoNoValido;
        return false;
    }
    const QDateTime d = fechaCampo(f.value(5));
    if (!d.isValid()) {
        l.motivo = kFechaNoValida;
        return false;
    }
    l.dia = d.date();
    for (int i = 1; i <= 4; ++i) {
        const QString c = f.value(i).trimmed();
        if (c.isEmpty()) continue;
        const QTime h = horaCampo(c);
        if (!h.isValid()) {
            l.motivo = QStringLiteral("hora no válida (") + c + QLatin1Char(')');
            return false;
        }
        l.checadas << QDateTime(d.date(), h);
    }
    return true;
}

bool clsChecadas::leeRegistro(QStringView texto, Registro& r)
{
    r = Registro{};
    if (texto.size() != 23 || !std::all_of(texto.begin(), texto.end(), digitoAscii)) {
        r.motivo = QStringLiteral("registro no válido");
        return false;
    }
    const auto num = [&](qsizetype desde, qsizetype n) { return texto.mid(desde, n).toInt(); };
    const QTime h(num(14, 2), num(16, 2), num(18, 2));
    if (!h.isValid()) {
        r.motivo = QStringLiteral("hora no válida (") + texto.mid(14, 6).toString() + QLatin1Char(')');
        return false;
    }
    r.empleado = long(texto.left(8).toLong());
    r.t = QDateTime(fechaRodante(num(12, 2), num(10, 2), num(8, 2)), h);
    r.entradaSalida = num(20, 1);
    r.comedor = num(21, 1) == 1;
    return true;
}

bool clsChecadas::leeLineaTime(QStringView linea, Registro& r)
{
    r = Registro{};
    r.motivo = QStringLiteral("registro no válido");
    const auto blanco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    QStringView s = linea.trimmed();
    static constexpr char kForma[] = "time=\"0000-00-00 00:00:00\"";
    constexpr qsizetype largo = sizeof(kForma) - 1;
    if (s.size() < largo) return false;
    for (qsizetype k = 0; k < largo; ++k) {
        const QChar c = s[k];
        if (kForma[k] == '0' ? !digitoAscii(c) : c.toLower() != QLatin1Char(kForma[k])) return false;
    }
    const auto num = [&](qsizetype desde, qsizetype n) { return s.mid(6 + desde, n).toInt(); };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime h(num(11, 2), num(14, 2), num(17, 2));
    if (!d.isValid() || !h.isValid()) {
        r.motivo = QStringLiteral("fecha u hora no válida (") + s.mid(6, 19).toString() + QLatin1Char(')');
        return false;
    }
    // The employee: the first id="digits" after the time, as its own attribute.
    qsizetype i = largo;
    for (;;) {
        const qsizetype p = s.indexOf(QLatin1String("id=\""), i, Qt::CaseInsensitive);
        if (p < 0) {
            r.motivo = kEmpleadoNoValido;
            return false;
        }
        i = p + 4;
        if (blanco(s[p - 1])) break;
    }
    qsizetype fin = i;
    while (fin < s.size() && digitoAscii(s[fin])) ++fin;
    long emp = 0;
    if (fin >= s.size() || s[fin] != QLatin1Char('"') || !empleadoCampo(s.mid(i, fin - i).toString(), emp)) {
        r.motivo = kEmpleadoNoValido;
        return false;
    }
    r.empleado = emp;
    r.t = QDateTime(d, h);
    r.motivo.clear();
    return true;
}

void clsChecadas::AgregarLeida(const LineaCsv& l, bool bioStar)
{
    if (m_lContador == 0) leerContador();
    const QString& ev = l.evento;
    const bool valido = !bioStar || m_par.swEmpresa != Insta::kEdicion403
                        || ev == QLatin1String("1:N authentication succeeded (Fingerprint)") || ev == QLatin1String("Autenticacion correcta");
    if (valido)
        for (const QDateTime& t : l.checadas) stage(l.empleado, t, 0, QString());
    ++m_lTotal;
}

void clsChecadas::AgregarLeido(const Registro& r, QStringView texto)
{
    if (m_lContador == 0) leerContador();
    ++m_lTotal;
    if (r.comedor) {
        Inserta_ChecadaComedor(r.empleado, r.t, false);
        ++m_lEmpComidas;
    } else if (r.empleado > 0) {
        stage(r.empleado, r.t, r.entradaSalida, QString());
    } else {
        log(QStringLiteral("Error en registro. Empleado=0: ") + texto.toString(), 1);
    }
}

clsChecadas::LineaUSB clsChecadas::AgregarChecadasUSB(const QString& p_sCad, const QString& p_sCcto,
                                                      const QDateTime& p_dtFechaInicio, bool p_bComedor)
{
    m_bProcesando = true;
    QStringView s(p_sCad);
    if (s.startsWith(QChar(0xFEFF))) s = s.mid(1); // the byte order mark of a file's first line
    if (s.trimmed().isEmpty()) return LineaUSB::Vacia;
    long emp = 0;
    QDateTime t;
    if (!leeLineaUsb(s, emp, t)) return LineaUSB::NoValida;
    if (p_dtFechaInicio.isValid() && t.date() < p_dtFechaInicio.date()) return LineaUSB::Anterior;
    if (emp <= 0) return LineaUSB::EmpleadoCero;
    if (p_bComedor) {
        Inserta_ChecadaComedor(emp, t, false);
        ++m_lEmpComidas;
    } else {
        stage(emp, t, 0, p_sCcto.trimmed().left(25));
    }
    return LineaUSB::Tomada;
}

bool clsChecadas::AgregarChecadasVORDA(const QString& p_sCad, const QString&, bool p_bCsv)
{
    m_bProcesando = true;
    if (!p_bCsv) return false;
    LineaCsv l;
    if (leeLineaVorda(p_sCad, l)) {
        for (const QDateTime& t : l.checadas) stage(l.empleado, t, 0, QString());
    } else {
        log(QStringLiteral("Error en registro, ") + l.motivo + QStringLiteral(": ") + p_sCad.left(80), 1);
    }
    return false;
}

void clsChecadas::BuscarTurno(bool, const QDateTime& p_dtHora, const QString& p_sTurnos, int& IDTURNO)
{
    IDTURNO = m_horario->turnoMasCercano(p_dtHora, p_sTurnos);
}

QDate clsChecadas::ProcessDayNew(long emp, const QDateTime& T, int ccto, int depto, int puesto, int, bool turnoEmpleado,
                                 int& turno, const QString& mascara)
{
    kv::engine::DiaDeTrabajo dt{*m_horario, *m_cctos, *m_puestos, true};
    return dt.calcular(emp, T, ccto, depto, puesto, turnoEmpleado, turno, mascara, m_bSiguiente);
}

int clsChecadas::revisarHorarios(const QDateTime& T, int k, const QDate& C, int e1, int s2, int e2, int s1, bool descanso,
                                 int, bool flotante)
{
    cHorario& h = *m_horario;
    const int w = m_fechaTrabajo.dayOfWeek();
    bool f = false;
    const int E = h.ObtenerHorario(w, k, 1, f), S = h.ObtenerHorario(w, k, 2, f), CS = h.ObtenerHorario(w, k, 3, f),
              CE = h.ObtenerHorario(w, k, 4, f);
    const bool corrido = CS == 0 && CE == 0;
    if ((descanso && !flotante) || h.HorarioAbierto(k) || m_par.IR_NOVALIT.trimmed().toUpper() == QLatin1String("P")) {
        if (corrido) return (e1 != 0 && s2 == 0) ? 4 : 1;
        if (e1 == 0 && s1 == 0 && e2 == 0 && s2 == 0) return 1;
        if (s1 == 0 && e2 == 0 && s2 == 0) return 2;
        if (e2 == 0 && s2 == 0) return 3;
        if (s2 == 0) return 4;
        return 0;
    }
    if (h.HorarioAbiertoComida(k) && (e1 || s1 || e2 || s2)) {
        if (s1 == 0 && e2 == 0 && s2 == 0) return 2;
        if (e2 == 0 && s2 == 0) return 3;
    }
    // A weekday without schedule has no slot (rest days and open schedules were placed above).
    if (!f) return 0;
    const int comidaMin = h.ComidaMinutos(k);
    // The punch u against the schedule's times on the work date, of either kind of time: the
    // next day's same clock time, minutes back, whole minutes since the epoch.
    const auto regla = [&](auto u, auto dE, auto dS, auto dCS, auto dCE, const auto& siguiente, const auto& resta, const auto& minuto) {
        if (h.SalidaNextDay(k)) dS = siguiente(dS);
        else if (dE > dS && !h.EntradaNextDay(k)) dS = siguiente(dS);
        if (!corrido) {
            if (dE > dCE) dCE = siguiente(dCE);
            if (dE > dCS) dCS = siguiente(dCS);
        }
        const bool tardeCorta = !corrido && (minuto(dS) - minuto(dCE)) < m_par.ETANTICIP;
        if (!corrido) {
            dCS = resta(dCS);
            if (comidaMin == 0) dCE = resta(dCE);
        }
        if (!(tardeCorta && comidaMin != 0)) dS = resta(dS);
        if (corrido) return u < dS ? 1 : 4;
        if (u < dCS) return 1;
        if (u < dCE) return (comidaMin > 0 && e2 == 0 && s2 == 0 && e1 != 0 && s1 != 0) ? 3 : 2;
        if (u >= dS) return 4;
        if (comidaMin > 0 && (s1 == 0 || s2 == 0) && u >= resta(dS)) return 4;
        if (comidaMin == 0 && m_par.swEmpresa == Insta::kEdicion403 && k == 1 && e1 != 0 && s1 == 0 && e2 == 0 && u > dCE) return 4;
        return 3;
    };
    // Every time the rule looks at lies between the day before the work date and the day after
    // it, or on the punch's date. When all of those dates have one UTC offset, the times are
    // whole seconds apart as their clocks are; otherwise they are converted in full.
    const QDate& W = m_fechaTrabajo;
    const qint64 anticipo = qint64(m_par.ETANTICIP) * 60;
    const QDate desde = std::min(C, W.addDays(-1)), hasta = std::max(C, W.addDays(1));
    const auto delDia = [](int segundos) { return segundos >= 0 && segundos < 86400; };
    if (anticipo >= 0 && anticipo < 86400 && delDia(E) && delDia(S) && delDia(CS) && delDia(CE) && desde.daysTo(hasta) <= 3
        && m_dias.unaHora(desde, hasta)) {
        const auto en = [&](int segundos) { return m_dias.segundos(W, segundos); };
        return regla(m_dias.segundos(C, segDia(T)), en(E), en(S), en(CS), en(CE),
                     [&](qint64 t) { return m_dias.diaSiguiente(W, t); }, [&](qint64 t) { return t - anticipo; },
                     [](qint64 t) { return t / 60; });
    }
    const QDateTime base = W.startOfDay();
    return regla(C.startOfDay().addSecs(segDia(T)), base.addSecs(E), base.addSecs(S), base.addSecs(CS), base.addSecs(CE),
                 [](const QDateTime& t) { return t.addDays(1); }, [&](const QDateTime& t) { return restaMinutos(t, 0); },
                 [](const QDateTime& t) { return minutoDe(t); });
}

bool clsChecadas::ActualizaExterna(int tipo, long empleado, QString& sql, long& afectadas)
{
    const QString estatus = tipo == 4 ? QStringLiteral("1126") : QStringLiteral("1649");
    // The worker database is PostgreSQL: its own clock in UTC.
    sql = QStringLiteral("Update workers set updated_at = (now() at time zone 'utc'), worker_status_id = ") + estatus
          + QStringLiteral(" where pay_number = ") + QString::number(empleado);
    afectadas = 99;
    if (!m_externa || !m_externa->isOpen()) return false;
    const long n = m_externa->execute(sql);
    if (n < 0) return false;
    afectadas = n;
    return true;
}

void clsChecadas::ProcesaArchivoMorvane(const QString& p_sCad)
{
    if (p_sCad.trimmed().isEmpty()) return;
    const QString base = RutinasAsistencia::RegisterGet(QStringLiteral("FILEMORVANE"), 0).trimmed();
    const int punto = int(base.lastIndexOf(QLatin1Char('.')));
    const QString nombre = (punto >= 0 ? base.left(punto) : base) + QLatin1Char('_')
                           + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
    int fn = 0;
    if (!RutinasAsistencia::FOpen(nombre, fn, 2, kModChecadas)) {
        log(QStringLiteral("No se pudo crear el archivo de Kestrow: ") + nombre + QStringLiteral(". Por favor verifique."));
        return;
    }
    QFile* file = RutinasAsistencia::FFile(fn);
    QTextStream out(file);
    for (int pos = 0; pos < p_sCad.size(); pos += 23) {
        const QString r = p_sCad.mid(pos, 23);
        if (r.trimmed().isEmpty()) break;
        if (r.mid(21, 1).toInt() == 1) continue;
        out << QString::number(m_iRelojClave).leftJustified(10, QLatin1Char(' '))
            << QString::number(r.left(8).toLong()).leftJustified(10, QLatin1Char(' ')) << r.mid(8, 4) << "20" << r.mid(12, 2)
            << r.mid(14, 4) << "\r\n";
    }
    out.flush();
    RutinasAsistencia::FClose(fn);
}

void clsChecadas::Inserta_Checada(long p_lEmpcve, const QDateTime& p_dtCheck, bool p_bForzaEntrada, int p_iEntSalida,
                                  const QString& p_sCCTODEP, bool p_bNoValidarAud, bool p_bNoAgregarNoexistentes,
                                  bool p_bImportandoArchivo, bool p_bReproceso, int p_iTurnoATomar)
{
    // Each punch is placed inside one transaction on both engines: its reads see the state its
    // writes change, so two workstations placing punches of one employee cannot both take the
    // same slot or log the same punch twice. SQLite's write lock (taken when the transaction
    // begins) serialises them; PostgreSQL takes a lock on the employee (colocaChecada). What the
    // placement writes keeps its own inner units (the day row with its audit row, the card number
    // on its own), so a refusal still keeps what it kept before. A caller's open transaction (a
    // reprocessing block) is the unit instead.
    m_colocada = false;
    m_rechazo.clear();
    nConnection& c = kv::cnn();
    m_empiezaConBloqueo = c.provider() == nProviderPostgres && c.transactionDepth() == 0;
    m_transaccionPropia = !m_empiezaConBloqueo && c.transactionDepth() == 0 && c.beginTrans();
    try {
        colocaChecada(p_lEmpcve, p_dtCheck, p_bForzaEntrada, p_iEntSalida, p_sCCTODEP, p_bNoValidarAud,
                      p_bNoAgregarNoexistentes, p_bImportandoArchivo, p_bReproceso, p_iTurnoATomar);
    } catch (...) {
        if (m_transaccionPropia) c.rollbackTrans();
        m_transaccionPropia = false;
        m_empiezaConBloqueo = false;
        throw;
    }
    m_empiezaConBloqueo = false;
    cierraTransaccion();
}

void clsChecadas::IniciaBloque(const std::vector<std::pair<long, QDateTime>>& checadas)
{
    if (!m_horario) crearServicios();
    m_bloque = std::make_unique<kv::engine::BloqueChecadas>();
    m_auditoria->TextoFijo(true);
    // Only punches placed by employee number are held (a card number finds its employee by a
    // read of its own); the number gives the employee as the placement splits it.
    if (m_par.BATCH_CAM != 0) return;
    const long divisor = (m_par.NDIGTAR == 0 || m_iOrigen == 1) ? 0 : long(std::pow(10, m_par.NDIGTAR));
    for (const auto& [numero, t] : checadas)
        if (numero >= divisor && t.isValid()) m_bloque->agrega(divisor >= 1 ? numero / divisor : numero, t);
}

bool clsChecadas::BloqueFallido() const
{
    return m_bloque && m_bloque->fallido();
}

void clsChecadas::TerminaBloque()
{
    m_bloque.reset();
    m_auditoria->TextoFijo(false);
}

void clsChecadas::cierraTransaccion()
{
    if (!m_transaccionPropia) return;
    m_transaccionPropia = false;
    if (!kv::cnn().commitTrans()) ManejaError(kModChecadas, QStringLiteral("Inserta_Checada"), QStringLiteral("COMMIT"), true);
}

// One punch on its way to its day row: what was given, what each stage learns of it, and the
// stages in the order colocaChecada runs them. A stage that gives false ends the placement; its
// refusal, log line or error report is already made.
struct clsChecadas::Colocacion {
    using Bloque = kv::engine::BloqueChecadas;
    using Fila = kv::engine::DiaDeTrabajo::Fila;
    using OrigenTurno = kv::engine::OrigenTurno;
    struct FilaLog {
        QDateTime fecha;
        QDate proc;
    };

    Colocacion(clsChecadas& ch_, long numeroDado_, const QDateTime& dtCheck_, bool forzaEntrada_, int entSalida_,
               const QString& cctoDepto_, bool noValidarAud_, bool noAgregarNoexistentes_, bool importandoArchivo_,
               bool reproceso_, int turnoATomar_)
        : ch(ch_), p(ch_.m_par), hor(*ch_.m_horario), ed(ch_.m_par.swEmpresa), numeroDado(numeroDado_), dtCheck(dtCheck_),
          forzaEntrada(forzaEntrada_), entSalida(entSalida_), cctoDepto(cctoDepto_), noValidarAud(noValidarAud_),
          noAgregarNoexistentes(noAgregarNoexistentes_), importandoArchivo(importandoArchivo_), reproceso(reproceso_),
          turnoATomar(turnoATomar_)
    {
    }

    clsChecadas& ch;
    const cParametrosMotor& p;
    cHorario& hor;
    const int ed;
    // What was given.
    const long numeroDado;
    const QDateTime& dtCheck;
    const bool forzaEntrada;
    const int entSalida;
    const QString& cctoDepto;
    const bool noValidarAud, noAgregarNoexistentes, importandoArchivo, reproceso;
    const int turnoATomar;

    // Employee and card number.
    bool porEmpleado = false;
    long empleado = 0, tarjeta = 0, divisor = 0, numero = 0;
    QString txtNumero;
    // The read: the lock it begins with, the bulk block's rows, the log around the punch.
    QString bloqueo;
    Bloque::Datos* bloque = nullptr;
    bool unaLectura = false, ventanaPorClave = false;
    qint64 margen = 0;
    QDateTime desde, hasta;
    std::vector<FilaLog> ventana;
    std::vector<Fila> diasLeidos;
    bool actualizarAuditoria = false;
    // The employee row: only the fields the placement uses.
    int nturno = 0, nturno2 = 0, nturno3 = 0, ccto = 0, depto = 0, puesto = 0;
    long nntar = 0;
    bool vigente = true, turnoEmpleado = false, hay = false, empleadoLeido = false;
    QString diasDesc;
    long numAuditoria = 0;
    bool tarjetaEscrita = false;
    // Shift, work date and rest days.
    OrigenTurno por = OrigenTurno::Ninguno;
    int turno = 0, programado = 0;
    QString mascara;
    std::vector<bool> descansos;
    std::vector<int> turnosProg;
    int cuenta = 0;
    bool flotante = false, variable = false, descanso = false;
    std::vector<Fila> leidas, dadas;
    QDate W;
    QDateTime punch;
    // The day row and the punch's slot in it.
    int e1 = 0, s1 = 0, e2 = 0, s2 = 0, regTurno = 0;
    bool nueva = true, turnoCambiado = false;
    QDate fechaFila;
    int slot = 0;
    bool valido = true, externaEntrada = false, externaSalida = false;

    void coloca();
    // The refusal of the punch, with its reason; false.
    bool rechaza(const QString& motivo)
    {
        ch.rechaza(motivo);
        return false;
    }
    bool numeroDelEmpleado();
    bool leeColocacion();
    void ventanaDelBloque();
    bool leeJunto();
    bool yaRegistrada();
    bool repiteEnEspera();
    bool repite(const QDateTime& f, bool* sigue) const;
    bool leeEmpleado();
    void tomaEmpleado(const Bloque::Empleado& e);
    bool auditar(long emp, int hora, bool colocado, const QDate& proc);
    bool empleadoAdmitido();
    void forzar(int& t) const;
    void construyeMascara();
    void pasoProgramado(const QDateTime& t);
    void turnoDelEmpleado(const QDateTime& t);
    void turnoInicial();
    bool enBloque(const QDate& d) const;
    bool fechaDeTrabajo();
    void descansoDelDia();
    void tomaFila(const Fila& f);
    bool leeFilaDelDia();
    void reglaCyD(bool esC);
    void turnoDeLaFila();
    bool turnoAdmite();
    bool eligeLugar();
    void ocupaLugar();
    void topeSalida();
    bool juntos(const std::function<bool()>& escritura);
    bool escribeFila(int horaAud);
    bool escribe();
    void actualizaBloque();
    void terminaColocacion();
};

void clsChecadas::colocaChecada(long p_lEmpcve, const QDateTime& p_dtCheck, bool p_bForzaEntrada, int p_iEntSalida,
                                const QString& p_sCCTODEP, bool p_bNoValidarAud, bool p_bNoAgregarNoexistentes,
                                bool p_bImportandoArchivo, bool p_bReproceso, int p_iTurnoATomar)
{
    if (!m_horario) crearServicios();
    Colocacion(*this, p_lEmpcve, p_dtCheck, p_bForzaEntrada, p_iEntSalida, p_sCCTODEP, p_bNoValidarAud, p_bNoAgregarNoexistentes,
               p_bImportandoArchivo, p_bReproceso, p_iTurnoATomar)
        .coloca();
}

void clsChecadas::Colocacion::coloca()
{
    if (!numeroDelEmpleado() || !leeColocacion() || !yaRegistrada() || !repiteEnEspera() || !leeEmpleado()
        || !empleadoAdmitido())
        return;
    turnoInicial();
    if (!fechaDeTrabajo()) return;
    descansoDelDia();
    if (!leeFilaDelDia()) return;
    turnoDeLaFila();
    if (!turnoAdmite() || !eligeLugar()) return;
    ocupaLugar();
    topeSalida();
    if (!escribe()) return;
    terminaColocacion();
}

// Employee and card number.
bool clsChecadas::Colocacion::numeroDelEmpleado()
{
    porEmpleado = reproceso || p.BATCH_CAM == 0;
    const long n = numeroDado;
    if (porEmpleado) {
        divisor = (p.NDIGTAR == 0 || ch.m_iOrigen == 1) ? 0 : long(std::pow(10, p.NDIGTAR));
        if (n < divisor) {
            ch.log(QStringLiteral("Error en clave del empleado por tarjeta: ") + QString::number(n), 3);
            ch.m_rechazo = QStringLiteral("Error en clave del empleado por tarjeta");
            return false;
        }
        if (divisor >= 1) {
            empleado = n / divisor;
            tarjeta = n % divisor;
        } else {
            empleado = n;
        }
    } else {
        tarjeta = n;
    }
    numero = porEmpleado ? empleado : tarjeta;
    txtNumero = QString::number(numero);
    return true;
}

// The lock on the employee and what the placement reads before it decides.
bool clsChecadas::Colocacion::leeColocacion()
{
    // The read of the placement begins the punch's own transaction when it follows the lock.
    const bool leeConBloqueo = porEmpleado && p.ETESPERA > 0 && !ch.m_bloque;
    if (!ch.bloqueaEmpleado(numero, porEmpleado, leeConBloqueo ? &bloqueo : nullptr)) return false;
    // In a bulk placement's block, the employee's rows as read once for the block.
    bloque = ch.m_bloque && porEmpleado ? ch.m_bloque->datos(kv::cnn(), empleado, qint64(p.ETESPERA + 1) * 60) : nullptr;

    // One read serves both checks below when they look at the same employee's log: the window
    // around the punch holds the punch itself (one statement a punch less on every placement).
    unaLectura = porEmpleado && p.ETESPERA > 0;
    // In a block the window is found by the log's keys: over dates of one UTC offset, the punch's
    // own key less and plus the margin (the clock moves as the instant does); else from the
    // window's ends.
    margen = qint64(p.ETESPERA + 1) * 60;
    const QDate dia = dtCheck.date();
    ventanaPorClave = unaLectura && bloque && margen > 0 && margen < 86400 && ch.m_dias.unaHora(dia.addDays(-1), dia.addDays(1));
    desde = ventanaPorClave ? QDateTime() : dtCheck.addSecs(-margen);
    hasta = ventanaPorClave ? QDateTime() : dtCheck.addSecs(margen);
    if (unaLectura && bloque) ventanaDelBloque();
    else if (unaLectura) return leeJunto();
    return true;
}

// The log around the punch from the block's rows, newest first.
void clsChecadas::Colocacion::ventanaDelBloque()
{
    const qint64 propia = Bloque::clave(dtCheck);
    const qint64 claveDesde = ventanaPorClave ? propia - margen : Bloque::clave(desde),
                 claveHasta = ventanaPorClave ? propia + margen : Bloque::clave(hasta);
    const auto fin = bloque->log.upper_bound(claveHasta);
    for (auto it = bloque->log.lower_bound(claveDesde); it != fin; ++it) ventana.push_back({it->second.fecha, it->second.proc});
    std::reverse(ventana.begin(), ventana.end());
}

// One statement reads what the placement needs: the employee row (K = 0), the log around the
// punch, newest first (K = 1), and the day rows of the punch's date and the day before, which
// the work-date rule reads (K = 2). The first part types the columns.
bool clsChecadas::Colocacion::leeJunto()
{
    static const QString sql =
        QStringLiteral("SELECT 0 AS K, ") + Bloque::Empleado::columnas()
        + QStringLiteral(", CAST(NULL AS timestamp) AS AUD_FECHA, CAST(NULL AS timestamp) AS AUD_FECHAPROC, "
                         "CAST(NULL AS timestamp) AS REG_FCH, CAST(NULL AS integer) AS REG_TURNO, CAST(NULL AS integer) AS REG_ENTRADA1, "
                         "CAST(NULL AS integer) AS REG_SALIDA1, CAST(NULL AS integer) AS REG_ENTRADA2, CAST(NULL AS integer) AS REG_SALIDA2, "
                         "CAST(NULL AS integer) AS REG_COM1, CAST(NULL AS integer) AS REG_COM2, CAST(NULL AS integer) AS REG_COM3, "
                         "CAST(NULL AS timestamp) AS REG_FECHAENT FROM [Catalogo Empleados] WHERE NTRAB = ? UNION ALL "
                         "SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, AUD_FECHA, AUD_FECHAPROC, "
                         "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL "
                         "FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ? AND AUD_TIPOMOV = 1 AND AUD_FECHA BETWEEN ? AND ? UNION ALL "
                         "SELECT 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                         "REG_FCH, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_COM1, REG_COM2, REG_COM3, REG_FECHAENT "
                         "FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND (REG_FCH BETWEEN ? AND ?) "
                         "ORDER BY 1, 16 DESC");
    const QDate d = dtCheck.date();
    const QVariantList valores = {qint64(empleado), qint64(empleado), Sql::fechaParam(desde), Sql::fechaParam(hasta),
                                  qint64(empleado), Sql::fechaParam(d.addDays(-1)), Sql::fechaParam(d)};
    nRecordset rs;
    if (bloqueo.isEmpty()) {
        rs = kv::sql::abrir(sql, valores, kColoca);
    } else {
        for (;;) {
            rs = kv::cnn().beginTransWith(bloqueo, sql, valores);
            if (rs.ok()) {
                ch.m_transaccionPropia = true;
                break;
            }
            if (ManejaError(kModChecadas, QStringLiteral("Inserta_Checada"), QString(), true) != kv::vbRetry) return false;
        }
    }
    if (!rs.ok()) return false;
    empleadoLeido = true;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 k = rs.toLong(QStringLiteral("K"));
        if (k == 0) {
            tomaEmpleado(Bloque::Empleado::lee(rs));
        } else if (k == 1) {
            ventana.push_back({rs.toDateTime(QStringLiteral("AUD_FECHA")), rs.toDate(QStringLiteral("AUD_FECHAPROC"))});
        } else {
            diasLeidos.push_back(Fila::lee(rs));
        }
    }
    return true;
}

// A punch already in the raw log is a repeat: its log row stays as it is. A punch replayed from
// the log (reprocessing) is not a repeat of itself: it is placed again and its own row updated,
// unless it was placed on a day before the reprocessing date, which was not cleared.
bool clsChecadas::Colocacion::yaRegistrada()
{
    bool registrada = false;
    QDate proc;
    if (unaLectura) {
        const QString clave = Sql::fechaParam(dtCheck);
        for (const FilaLog& f : ventana)
            if (Sql::fechaParam(f.fecha) == clave) {
                registrada = true;
                proc = f.proc;
                break;
            }
    } else if (bloque) {
        const auto it = bloque->log.find(Bloque::clave(dtCheck));
        if (it != bloque->log.end()) {
            registrada = true;
            proc = it->second.proc;
        }
    } else {
        const QString sql =
            porEmpleado ? QStringLiteral("SELECT AUD_FECHAPROC FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ? AND "
                                         "AUD_TIPOMOV = 1 AND AUD_FECHA = ?")
                        : QStringLiteral("SELECT AUD_FECHAPROC FROM [MOVIMIENTOS AUDITORIA] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE "
                                         "ON CE.NTRAB = MA.AUD_EMPCVE WHERE (CE.NNTAR = ? OR MA.AUD_EMPCVE = ?) AND AUD_TIPOMOV = 1 "
                                         "AND AUD_FECHA = ?");
        const QVariantList params = porEmpleado ? QVariantList{qint64(numero), Sql::fechaParam(dtCheck)}
                                                : QVariantList{qint64(numero), qint64(numero), Sql::fechaParam(dtCheck)};
        nRecordset rs = kv::sql::abrir(sql, params, kColoca);
        if (!rs.ok()) return false;
        if (!rs.eof()) {
            registrada = true;
            proc = rs.toDate(QStringLiteral("AUD_FECHAPROC"));
        }
    }
    if (!registrada) return true;
    ch.m_rechazo = kRechazoRepetida;
    if (!noValidarAud) {
        if (!ch.m_bImportando)
            ch.log(QStringLiteral("Está tratando de registrarse dos veces. Empleado: ") + txtNumero + QStringLiteral(" Fecha:")
                   + ch.textoFecha(dtCheck));
        return false;
    }
    if (ch.m_dtReproceso.isValid() && proc.isValid() && proc < ch.m_dtReproceso) return false;
    actualizarAuditoria = true;
    ch.m_rechazo.clear();
    return true;
}

// Repetition within the waiting time: another punch of the log close to this one, newest first.
// True when this punch repeats f; *sigue false once f is the last one to look at.
bool clsChecadas::Colocacion::repite(const QDateTime& f, bool* sigue) const
{
    const bool ultima = f <= dtCheck;
    *sigue = !ultima;
    if (std::abs(minutoDe(dtCheck) - minutoDe(f)) > p.ETESPERA) return false;
    const bool callar = ultima ? ch.m_bImportando : ed == Insta::kEdicion123;
    if (!callar)
        ch.log(QStringLiteral("Está tratando de registrarse dos veces. Empleado: ") + txtNumero + QStringLiteral(" Fecha:")
               + ch.textoFecha(dtCheck));
    return true;
}

bool clsChecadas::Colocacion::repiteEnEspera()
{
    if (p.ETESPERA <= 0 || actualizarAuditoria) return true;
    bool sigue = true;
    if (unaLectura) {
        for (const FilaLog& f : ventana) {
            if (repite(f.fecha, &sigue)) return rechaza(kRechazoRepetida);
            if (!sigue) break;
        }
        return true;
    }
    // Placement statements take their values as parameters: the connection prepares each once.
    const QString sql = QStringLiteral("SELECT AUD_FECHA FROM [MOVIMIENTOS AUDITORIA] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON "
                                       "CE.NTRAB =  MA.AUD_EMPCVE WHERE CE.NNTAR = ? AND  AUD_TIPOMOV =1  and aud_fecha <= ? AND "
                                       "AUD_FECHA >= ? order by aud_fecha desc");
    nRecordset rs = kv::sql::abrir(sql, {qint64(tarjeta), Sql::fechaParam(dtCheck), Sql::fechaParam(desde)}, kColoca);
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        if (repite(rs.toDateTime(QStringLiteral("AUD_FECHA")), &sigue)) return rechaza(kRechazoRepetida);
        if (!sigue) break;
    }
    return true;
}

// The rest-day cache takes the row as read (no read of its own for this employee).
void clsChecadas::Colocacion::tomaEmpleado(const Bloque::Empleado& e)
{
    hay = e.hay;
    if (!hay) return;
    empleado = e.ntrab;
    nturno = e.nturno;
    nturno2 = e.nturno2;
    nturno3 = e.nturno3;
    ccto = e.ccto;
    depto = e.depto;
    puesto = e.puesto;
    nntar = e.nntar;
    vigente = e.vigente;
    turnoEmpleado = e.turnoEmpleado;
    diasDesc = e.diasDesc;
    ch.m_descansos->TomaEmpleado(empleado, e.descVariable, e.descFlotante, diasDesc, e.rol);
}

// Employee row (read above with the log when it could be; a bulk placement's block holds it).
bool clsChecadas::Colocacion::leeEmpleado()
{
    if (bloque) {
        tomaEmpleado(bloque->empleado);
    } else if (!empleadoLeido) {
        const QString sqlEmp = QStringLiteral("SELECT ") + Bloque::Empleado::columnas() + QStringLiteral(" FROM [Catalogo Empleados] WHERE ")
                               + (porEmpleado ? QStringLiteral("NTRAB = ?") : QStringLiteral("NNTAR = ?"));
        nRecordset rs = kv::sql::abrir(sqlEmp, {qint64(porEmpleado ? empleado : tarjeta)}, kColoca);
        if (!rs.ok()) return false;
        if (!rs.eof()) tomaEmpleado(Bloque::Empleado::lee(rs));
    }
    numAuditoria = (p.BATCH_CAM == 1 && !reproceso) ? tarjeta : empleado;
    if (hay) return true;
    ch.m_rechazo = QStringLiteral("No existe el empleado");
    if (noAgregarNoexistentes) return false;
    auditar(numAuditoria, RutinasAsistencia::Time2Int(dtCheck, 0) * 10, false, dtCheck.date());
    ch.log(QStringLiteral("No existe el empleado : ") + txtNumero
           + QStringLiteral(". Pero es probable que exista en el Catálogo de Empleados Sólo Asistencia."));
    return false;
}

// The punch's log row: written, or updated when the punch is replayed from the log.
bool clsChecadas::Colocacion::auditar(long emp, int hora, bool colocado, const QDate& proc)
{
    const QString es = QString::number(entSalida);
    if (actualizarAuditoria) {
        const long n = ch.m_auditoria->Actualiza(emp, dtCheck, hora, 1, 0, colocado, proc, es, QString());
        if (n > 0 && bloque && emp == empleado) {
            const auto it = bloque->log.find(Bloque::clave(dtCheck));
            if (it != bloque->log.end()) it->second.proc = proc;
        }
        return n >= 0;
    }
    if (!ch.m_auditoria->Agregar(emp, dtCheck, hora, 1, 0, colocado, proc, es, QString())) return false;
    if (bloque && emp == empleado) {
        const QDateTime f = ch.m_auditoria->ultimaFecha();
        bloque->log[Bloque::clave(f)] = {f, proc};
    }
    return true;
}

// The cost centre given with the punch, the card's version and the employee's status.
bool clsChecadas::Colocacion::empleadoAdmitido()
{
    if (!cctoDepto.trimmed().isEmpty() && cctoDepto.contains(QLatin1Char(' '))) {
        const int b = int(cctoDepto.indexOf(QLatin1Char(' ')));
        ccto = entero(cctoDepto.left(b + 1));
        depto = entero(cctoDepto.mid(b));
        if (ccto == 0) ch.log(QStringLiteral("Error en centro de costo igual a cero en empleado: ") + txtNumero);
        if (depto == 0) ch.log(QStringLiteral("Error en departamento igual a cero en empleado: ") + txtNumero);
    }

    // Card version: a newer card is stored at once, even when the punch is refused later on.
    if (divisor >= 1 && p.BATCH_CAM == 0 && nntar != tarjeta) {
        if (nntar > tarjeta) {
            ch.log(QStringLiteral("Tarjeta inválida: ") + txtNumero);
            return rechaza(QStringLiteral("Tarjeta inválida"));
        }
        const QString sql = QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNTAR = ") + QString::number(tarjeta)
                            + QStringLiteral(" WHERE NTRAB = ") + QString::number(empleado);
        if (kv::sql::ejecutar(sql, {}, {kModChecadas, QStringLiteral("Inserta_Checada")}) < 0) return false;
        tarjetaEscrita = true;
        if (bloque) bloque->empleado.nntar = tarjeta;
    }
    if (!vigente && RutinasAsistencia::lVal(p.PER_CHKBJ) != 1) {
        ch.log(QStringLiteral("Empleado dado de BAJA. Empleado: ") + txtNumero);
        return rechaza(QStringLiteral("Empleado dado de BAJA"));
    }
    return true;
}

void clsChecadas::Colocacion::forzar(int& t) const
{
    if (turnoATomar > 0) t = turnoATomar;
}

void clsChecadas::Colocacion::construyeMascara()
{
    // Built again only when the three shifts change (an employee's punches come together).
    const std::array<int, 3> turnos{nturno, nturno2, nturno3};
    if (ch.m_mascara.isNull() || turnos != ch.m_mascaraTurnos) {
        ch.m_mascara = QString(999, QLatin1Char('N'));
        for (int k : turnos)
            if (k > 0 && k <= 999) ch.m_mascara[k - 1] = QLatin1Char('S');
        ch.m_mascaraTurnos = turnos;
    }
    mascara = ch.m_mascara;
}

void clsChecadas::Colocacion::pasoProgramado(const QDateTime& t)
{
    if (!p.TURNOENDESC) return;
    ch.m_descansos->Buscar(empleado, t.date(), t.date(), diasDesc, ccto, depto, descansos, &turnosProg, cuenta, flotante, puesto,
                           variable, programado, tCacheEmpDescansos::Rotacion::Ignorada);
    if (turnoATomar > 0) programado = turnoATomar;
    if (programado >= 1) turno = programado;
    else programado = turno;
}

// The employee's own shift among his three for the punch, then the rest-day rotation's at `t`.
void clsChecadas::Colocacion::turnoDelEmpleado(const QDateTime& t)
{
    turno = nturno;
    construyeMascara();
    ch.BuscarTurno(false, dtCheck, mascara, turno);
    forzar(turno);
    pasoProgramado(t);
}

// Shift, rule A.
void clsChecadas::Colocacion::turnoInicial()
{
    por = kv::engine::origenTurno(p.TURNO_POR);
    turno = nturno;
    if (por == OrigenTurno::CentroCostos && ch.m_cctos->Buscar(ccto, depto)) turno = ch.m_cctos->IDTURNO;
    if (turnoEmpleado || por == OrigenTurno::Empleado) turnoDelEmpleado(dtCheck);
}

bool clsChecadas::Colocacion::enBloque(const QDate& d) const
{
    return bloque && d >= bloque->primerDia && d <= bloque->ultimoDia;
}

// Work date.
bool clsChecadas::Colocacion::fechaDeTrabajo()
{
    kv::engine::DiaDeTrabajo diaDeTrabajo{*ch.m_horario, *ch.m_cctos, *ch.m_puestos, true, &leidas, empleadoLeido ? &diasLeidos : nullptr};
    diaDeTrabajo.dias = &ch.m_dias;
    // The block holds every stored row of its span: the rule's two dates need no read.
    if (enBloque(dtCheck.date()) && enBloque(dtCheck.date().addDays(-1))) {
        for (const QDate& d : {dtCheck.date().addDays(-1), dtCheck.date()}) {
            const auto it = bloque->dias.find(d);
            if (it != bloque->dias.end()) dadas.push_back(it->second);
        }
        diaDeTrabajo.dadas = &dadas;
    }
    W = diaDeTrabajo.calcular(empleado, dtCheck, ccto, depto, puesto, turnoEmpleado, turno, mascara, ch.m_bSiguiente);
    if (!W.isValid()) return false;
    ch.m_fechaTrabajo = W;
    // W.startOfDay().addSecs(segDia(dtCheck)): on a date of one UTC offset, that clock time.
    punch = ch.m_dias.unaHora(W, W) ? QDateTime(W, QTime::fromMSecsSinceStartOfDay(segDia(dtCheck) * 1000))
                                    : W.startOfDay().addSecs(segDia(dtCheck));
    return true;
}

// Rest days; rule B.
void clsChecadas::Colocacion::descansoDelDia()
{
    flotante = false;
    ch.m_descansos->Buscar(empleado, W, W, diasDesc, ccto, depto, descansos, &turnosProg, cuenta, flotante, puesto, variable,
                           programado, tCacheEmpDescansos::Rotacion::Ignorada);
    descanso = !descansos.empty() && descansos[0];
    if (p.TURNOENDESC) {
        if (turnoATomar > 0) programado = turnoATomar;
        if (mascara.isEmpty()) turno = 0;
        else ch.BuscarTurno(false, dtCheck, mascara, turno);
        if (programado >= 1) turno = programado;
        else programado = turno;
    }
}

void clsChecadas::Colocacion::tomaFila(const Fila& f)
{
    nueva = false;
    e1 = f.e1;
    s1 = f.s1;
    e2 = f.e2;
    s2 = f.s2;
    fechaFila = f.fch;
    regTurno = f.turno;
}

// The day row of the work date, as stored.
bool clsChecadas::Colocacion::leeFilaDelDia()
{
    if (W == dtCheck.date() || W == dtCheck.date().addDays(-1)) {
        // The work-date rule has just read the rows of these two dates.
        for (const auto& f : leidas)
            if (f.fch == W) tomaFila(f);
    } else if (enBloque(W)) {
        const auto it = bloque->dias.find(W);
        if (it != bloque->dias.end()) tomaFila(it->second);
    } else {
        static const QString sql = QStringLiteral("SELECT ") + Fila::columnas()
                                   + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?");
        nRecordset rs = kv::sql::abrir(sql, {qint64(empleado), Sql::fechaParam(W)}, kColoca);
        if (!rs.ok()) return false;
        if (!rs.eof()) tomaFila(Fila::lee(rs));
    }
    return true;
}

void clsChecadas::Colocacion::reglaCyD(bool esC)
{
    if (por == OrigenTurno::CentroCostos) {
        if (ch.m_cctos->Buscar(ccto, depto, punch)) {
            turno = ch.m_cctos->IDTURNO;
            turnoCambiado = true;
            forzar(turno);
        }
    } else if (por == OrigenTurno::Puesto) {
        if (ch.m_puestos->Buscar(puesto, punch)) {
            turno = ch.m_puestos->m_IDTURNO;
            turnoCambiado = true;
            forzar(turno);
        }
    } else if (esC && por == OrigenTurno::Empleado) {
        if (turnoATomar > 0) nturno = turnoATomar;
        turno = nturno;
        if (p.TURNOENDESC) turno = programado;
        turnoCambiado = true;
    }
    if (esC && turnoEmpleado) {
        turno = nturno;
        if (p.TURNOENDESC) turno = programado;
        turnoCambiado = true;
    }
    if (turnoEmpleado || por == OrigenTurno::Empleado) {
        turnoDelEmpleado(punch);
        turnoCambiado = true;
    }
}

// The shift of the day row: the stored one, or rules C and D.
void clsChecadas::Colocacion::turnoDeLaFila()
{
    if (!nueva) {
        turno = regTurno;
        if (e1 == 0 && regTurno == 0) reglaCyD(true);
    } else if (!ch.m_bSiguiente) {
        fechaFila = W;
        reglaCyD(false);
    }
    if (!fechaFila.isValid()) fechaFila = punch.date();
}

// Full day, no shift.
bool clsChecadas::Colocacion::turnoAdmite()
{
    if (s2 != 0 && !hor.UltimaChecada(turno)) {
        hor.Leer(turno);
        if (!hor.UltimaChecada(turno)) {
            ch.log(QStringLiteral("Empleado(") + txtNumero + QStringLiteral(") - No se permiten más registros en este turno: ")
                       + QString::number(turno) + QStringLiteral(". Fecha: ") + fechaFila.toString(QStringLiteral("dd/MM/yyyy")),
                   3);
            ch.m_rechazo = QStringLiteral("No se permiten más registros en este turno");
            kv::inTransaction(kv::cnn(), [&] {
                auditar(numAuditoria, RutinasAsistencia::Time2Int(punch, 0) * 10, false, fechaFila);
                return true;
            });
            return false;
        }
    }
    if (turno == 0) {
        ch.log(QStringLiteral("El empleado(") + txtNumero
               + QStringLiteral(") no tiene horario establecido. Por favor verifique con su supervisor."));
        ch.m_rechazo = QStringLiteral("El empleado no tiene horario establecido");
        auditar(numAuditoria, RutinasAsistencia::Time2Int(punch, 0) * 10, false, fechaFila);
        return false;
    }
    return true;
}

// Slot.
bool clsChecadas::Colocacion::eligeLugar()
{
    slot = ch.revisarHorarios(dtCheck, turno, dtCheck.date(), e1, s2, e2, s1, descanso, 0, flotante);
    if (p.IR_NOVALIT.trimmed().toUpper() == QLatin1String("P") && p.CH_ENTRADA == 1) {
        if (forzaEntrada) {
            if (slot == 2 || slot == 4) slot = (e1 != 0 || s1 != 0) ? 3 : 1;
            else if (slot == 1 && (e1 != 0 || s1 != 0)) slot = 3;
        } else {
            if (slot == 1 || slot == 3) slot = (s1 != 0 || e2 != 0) ? 4 : 2;
            else if (slot == 2 && e2 != 0) slot = 4;
        }
    }
    if (slot != 0) return true;
    ch.log(QStringLiteral("Empleado(") + txtNumero + QStringLiteral("). No existe horario para este día de la semana: ")
           + ch.textoFecha(dtCheck));
    return rechaza(QStringLiteral("No existe horario para este día de la semana"));
}

// The punch in its slot, unless the slot already holds one.
void clsChecadas::Colocacion::ocupaLugar()
{
    const int codigo = RutinasAsistencia::codificaChecada(dtCheck.time());
    switch (slot) {
    case 1:
        if (e1 == 0) e1 = codigo, externaEntrada = true;
        else valido = false;
        break;
    case 2:
        if (s1 == 0) s1 = codigo;
        else valido = false;
        break;
    case 3:
        if (e2 == 0) {
            e2 = codigo;
            const int mc = hor.ComidaMinutos(turno), opcional = hor.TurnoOpcional(turno);
            if (mc >= 1 && opcional >= 1 && s1 != 0
                && cHorario::minutos(RutinasAsistencia::Int2Seg(s1, 1), RutinasAsistencia::Int2Seg(e2, 1)) > mc) {
                turno = opcional;
                turnoCambiado = true;
            }
        } else {
            valido = false;
        }
        break;
    case 4:
        if (s2 == 0 || hor.UltimaChecada(turno)) s2 = codigo, externaSalida = true;
        else valido = false;
        break;
    }
}

// Late final exit capped at the scheduled exit; edition 31's late exits on shift 32.
void clsChecadas::Colocacion::topeSalida()
{
    if (valido && slot == 4 && ch.m_cctos->Buscar(ccto, depto) && ch.m_cctos->CTOPECHECADA) {
        bool f = false;
        const int w = punch.date().dayOfWeek();
        const int S = hor.ObtenerHorario(w, turno, 2, f);
        bool fe = false;
        const int E = hor.ObtenerHorario(w, turno, 1, fe);
        qint64 extra = 0;
        QDateTime dS = W.startOfDay().addSecs(S);
        if (E > S) {
            dS = dS.addDays(1);
            extra = 1;
        }
        const QDateTime pe = punch.addDays(extra);
        const int cap = ch.m_cctos->CTOPEMINUTOS;
        if (f && pe <= dS.addSecs(qint64(p.IC_TMINHRA) * 3600) && pe > dS.addSecs(qint64(cap) * 60)) {
            const qint64 d = minutoDe(pe) - minutoDe(dS);
            s2 = RutinasAsistencia::codificaChecada(dS.addSecs((d % (cap + 1)) * 60).time());
        }
    }
    if (ed == Insta::kEdicion31 && !turnoEmpleado && slot == 4 && punch > fechaFila.startOfDay().addSecs(23 * 3600 + 30 * 60)
        && turno != 32) {
        turno = 32;
        turnoCambiado = true;
    }
}

// Day row and audit row, together. In the punch's own transaction with nothing written before
// them, that transaction is their unit (a failure rolls it back whole); otherwise a savepoint
// keeps what was written before (the card number).
bool clsChecadas::Colocacion::juntos(const std::function<bool()>& escritura)
{
    // In a bulk placement's block the block's transaction is the unit: a failed write fails the
    // whole block (its caller rolls it back), so no savepoint is taken per punch.
    if (bloque) {
        if (escritura()) return true;
        ch.m_bloque->falla();
        return false;
    }
    if (!ch.m_transaccionPropia || tarjetaEscrita || kv::cnn().transactionDepth() != 1) return kv::inTransaction(kv::cnn(), escritura);
    // No restore point between the two: a refusal rolls the punch back whole.
    kv::cnn().setWholeUnit(true);
    const bool ok = escritura();
    kv::cnn().setWholeUnit(false);
    if (ok) return true;
    ch.m_transaccionPropia = false;
    kv::cnn().rollbackTrans();
    return false;
}

// The day row's statement and the audit row.
bool clsChecadas::Colocacion::escribeFila(int horaAud)
{
    // In a block on SQLite the row goes by its fixed text; should that fail, the builder runs the
    // statement again and reports what it meets.
    const bool fija = valido && bloque && kv::cnn().provider() == nProviderSqlite
                      && escribeDiaFijo({fechaFila, dtCheck.date(), empleado, turno, ccto, depto, e1, s1, e2, s2, slot, nueva,
                                         turnoCambiado})
                             >= 0;
    if (valido && !fija) {
        tSqlMake m;
        m.Inicializa(QStringLiteral("Registro Movimientos"), nueva ? tSqlMake::Insert : tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), fechaFila, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qint64(empleado));
        m.Add(QStringLiteral("REG_TURNO"), turno, nueva || turnoCambiado);
        m.Add(QStringLiteral("REG_CCTO"), ccto, nueva);
        m.Add(QStringLiteral("REG_DEPTO"), depto, nueva);
        m.Add(QStringLiteral("REG_ENTRADA1"), slot == 1 ? e1 : (nueva ? 0 : e1), slot == 1);
        m.Add(QStringLiteral("REG_SALIDA1"), slot == 2 ? s1 : (nueva ? 0 : s1), slot == 2);
        m.Add(QStringLiteral("REG_ENTRADA2"), slot == 3 ? e2 : (nueva ? 0 : e2), slot == 3);
        m.Add(QStringLiteral("REG_SALIDA2"), slot == 4 ? s2 : (nueva ? 0 : s2), slot == 4);
        m.Add(QStringLiteral("REG_FECHAENT"), slot == 1 ? QVariant(dtCheck.date()) : QVariant(Sql::zeroDate()), slot == 1,
              tSqlMake::Date);
        if (nueva) {
            for (const char* c : {"REG_HESUPCVE", "REG_HEHORAS", "REG_CIMPORTE", "REG_COM1", "REG_COM2", "REG_COM3", "Reg_esInc",
                                  "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso", "Reg_PagVac",
                                  "Reg_IniPer", "Reg_MinPer", "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo", "Reg_PagarIncapacidad"})
                m.Add(QString::fromLatin1(c), QVariant(0));
            m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
        }
        m.Add(QStringLiteral("Reg_EsFestivo"), QVariant(0));
        // Nothing reads its count: in the punch's own unit it goes with the audit row.
        if (!m.Defer()) return false;
    }
    // a day row without its audit row is rolled back
    return auditar(empleado, horaAud, valido, fechaFila);
}

bool clsChecadas::Colocacion::escribe()
{
    const int horaAud = RutinasAsistencia::Time2Int(punch, 0) * 10 + slot;
    const bool escrito = juntos([this, horaAud] { return escribeFila(horaAud); });
    if (!bloque) return escrito;
    if (!escrito) {
        ch.m_bloque->olvida(empleado); // read again at his next punch
        return false;
    }
    actualizaBloque();
    return true;
}

// The block's day row as the statement left it.
void clsChecadas::Colocacion::actualizaBloque()
{
    if (!valido || !enBloque(fechaFila)) return;
    Fila& f = bloque->dias[fechaFila];
    if (nueva) f = {fechaFila, turno, 0, 0, 0, 0, 0, Sql::zeroDate()};
    else if (turnoCambiado) f.turno = turno;
    switch (slot) {
    case 1:
        f.e1 = e1;
        f.fechaEnt = dtCheck.date();
        break;
    case 2: f.s1 = s1; break;
    case 3: f.e2 = e2; break;
    case 4: f.s2 = s2; break;
    }
}

// What became of the punch; edition 15 tells the worker database of an entry or a last exit.
void clsChecadas::Colocacion::terminaColocacion()
{
    ch.m_colocada = valido;
    if (!valido) ch.m_rechazo = QStringLiteral("Su lugar en el día ya tiene checada");
    if (!valido || ed != Insta::kEdicion15 || importandoArchivo || !ch.m_bSincroniza || !(externaEntrada || externaSalida)) return;
    // The worker database is reached over the network: the punch is committed first, so that no
    // other workstation waits on that answer.
    ch.cierraTransaccion();
    QString sql;
    long afectadas = 99;
    if (!ch.ActualizaExterna(externaSalida ? 4 : 1, empleado, sql, afectadas)) {
        ch.log(QStringLiteral("Error con BD externa. Trabajador:") + QString::number(empleado)
               + (externaSalida ? QStringLiteral(", Salida:") : QStringLiteral(", Entrada:")) + ch.textoFecha(punch));
        ch.log(QStringLiteral("Ref1: ") + sql);
        ch.log(QStringLiteral("Ref2: ") + QString::number(afectadas));
    }
}

void clsChecadas::Inserta_ChecadaComedor(long p_lTrab, const QDateTime& p_dtFecha, bool p_bNoValidarAut)
{
    if (!m_horario) crearServicios();
    const cParametrosMotor& p = m_par;
    long empleado = 0, tarjeta = 0;
    if (p.BATCH_CAM == 0) {
        const long divisor = (p.NDIGTAR == 0 || m_iOrigen == 1) ? 0 : long(std::pow(10, p.NDIGTAR));
        if (p_lTrab < divisor) return;
        if (divisor >= 1) {
            empleado = p_lTrab / divisor;
            tarjeta = p_lTrab % divisor;
        } else {
            empleado = p_lTrab;
        }
    } else {
        tarjeta = p_lTrab;
    }
    const QString numero = QString::number(p.BATCH_CAM == 1 ? tarjeta : (p.BATCH_CAM == 0 ? empleado : p_lTrab));

    bool repetida = false;
    if (p.CTESPERA > 0 || p.ETESPERA > 0) {
        const qint64 margen = p.CTESPERA > 0 ? p.CTESPERA + 60 : (p.ETESPERA + 1) * 60;
        const QDateTime desde = p_dtFecha.addSecs(-margen), hasta = p_dtFecha.addSecs(margen);
        const QString sql =
            p.BATCH_CAM != 0
                ? QStringLiteral("SELECT AUD_FECHA FROM [MOVIMIENTOS AUDITORIA] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON "
                                 "CE.NTRAB =  MA.AUD_EMPCVE WHERE CE.NNTAR = ")
                      + QString::number(tarjeta) + QStringLiteral(" AND  AUD_TIPOMOV =2  and aud_fecha <= ")
                      + Sql::sqlDateTime(p_dtFecha) + QStringLiteral(" AND AUD_FECHA >= ") + Sql::sqlDateTime(desde)
                      + QStringLiteral(" order by aud_fecha desc")
                : QStringLiteral("SELECT AUD_FECHA FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = ") + QString::number(empleado)
                      + QStringLiteral(" AND  AUD_TIPOMOV = 2 AND AUD_FECHA BETWEEN ") + Sql::sqlDateTime(desde)
                      + QStringLiteral(" AND ") + Sql::sqlDateTime(hasta) + QStringLiteral(" order by aud_fecha desc");
        nRecordset rs = kv::sql::abrir(sql, {}, kComedor);
        if (!rs.ok()) return;
        for (; !rs.eof(); rs.moveNext()) {
            const QDateTime f = rs.toDateTime(QStringLiteral("AUD_FECHA"));
            const bool ultima = f <= p_dtFecha;
            const bool dentro = p.CTESPERA > 0 ? std::abs(f.secsTo(p_dtFecha)) <= p.CTESPERA
                                               : std::abs(minutoDe(p_dtFecha) - minutoDe(f)) <= p.ETESPERA;
            if (dentro) {
                if (!p_bNoValidarAut) {
                    if (!(ultima && m_bImportando))
                        log(QStringLiteral("Se ignoró registro duplicado de comedor. Empleado: ") + numero + QStringLiteral(" Fecha:")
                            + textoFecha(p_dtFecha));
                    return;
                }
                repetida = true;
                break;
            }
            if (ultima) break;
        }
    }

    const QString sqlEmp = (p.BATCH_CAM == 0)
                               ? QStringLiteral("Select NTURNO, NCCTO,NNOM,NNTAR,NDEP, NVIGENTE, NTRAB, NFECANT, NEMPFECA  from "
                                                "[Catalogo Empleados] where NTRAB = ")
                                     + QString::number(empleado)
                               : QStringLiteral("Select NTURNO, NCCTO,NNOM,NNTAR,NDEP, NVIGENTE,NTRAB, NFECANT,NEMPFECA  from "
                                                "[Catalogo Empleados] where NNTAR = ")
                                     + QString::number(tarjeta);
    int nturno = 0, ccto = 0, depto = 0;
    bool vigente = true, hay = false;
    {
        nRecordset rs = kv::sql::abrir(sqlEmp, {}, kComedor);
        if (!rs.ok()) return;
        if (!rs.eof()) {
            hay = true;
            nturno = int(rs.toLong(QStringLiteral("NTURNO")));
            ccto = int(rs.toLong(QStringLiteral("NCCTO")));
            depto = int(rs.toLong(QStringLiteral("NDEP")));
            empleado = long(rs.toLong(QStringLiteral("NTRAB")));
            vigente = rs.toBool(QStringLiteral("NVIGENTE"));
        }
    }
    if (!hay) {
        if (p.swEmpresa == Insta::kEdicion124) {
            m_auditoria->Agregar(p.BATCH_CAM == 1 ? tarjeta : empleado, p_dtFecha, 1, 2, 0, false, p_dtFecha.date(),
                                 QStringLiteral("0"), QString());
            log(QStringLiteral("No existe el empleado : ") + numero
                + QStringLiteral(". Pero podría ser del Catálogo de Empleados Sólo Asistencia."));
            return;
        }
        log(QStringLiteral("NO EXISTE EL EMPLEADO EN CATÁLOGO: ") + QString::number(p_lTrab));
        // A card that is not in the catalogue has no employee to count the meal on.
        if (empleado == 0) return;
    }
    if (!vigente && RutinasAsistencia::lVal(p.PER_CHKBJ) != 1)
        log(QStringLiteral("EMPLEADO DADO DE BAJA: ") + QString::number(p_lTrab));

    const QDate W = RutinasAsistencia::ProcessDayComedor(empleado, p_dtFecha, ccto, depto);
    if (!W.isValid()) return;
    m_fechaTrabajo = W;
    int c[3] = {0, 0, 0};
    int turnoFila = nturno;
    bool nueva = true;
    {
        const QString sql = QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ") + QString::number(empleado)
                            + QStringLiteral(" AND REG_FCH = ") + Sql::sqlDate(W) + QStringLiteral("  ORDER BY Reg_FCH DESC ");
        nRecordset rs = kv::sql::abrir(sql, {}, kComedor);
        if (!rs.ok()) return;
        if (!rs.eof()) {
            nueva = false;
            c[0] = int(rs.toLong(QStringLiteral("REG_COM1")));
            c[1] = int(rs.toLong(QStringLiteral("REG_COM2")));
            c[2] = int(rs.toLong(QStringLiteral("REG_COM3")));
            turnoFila = int(rs.toLong(QStringLiteral("REG_TURNO")));
        }
    }
    if (nueva && p.PER_COMSE.trimmed().toUpper() != QLatin1String("S")) {
        log(QStringLiteral("NO REGISTRÓ SU ENTRADA A LA EMPRESA EL TRABAJADOR: ") + QString::number(p_lTrab));
        return;
    }
    const int t = segDia(p_dtFecha);
    const int ventanas[3][2] = {{p.DES_INI, p.DES_FIN}, {p.COM_INI, p.COM_FIN}, {p.CEN_INI, p.CEN_FIN}};
    int tipo = 1;
    for (int i = 0; i < 3; ++i) {
        const int a = cHorario::hhmmSeg(ventanas[i][0]), b = cHorario::hhmmSeg(ventanas[i][1]);
        if (a > b ? (t >= a || t <= b) : (t >= a && t <= b)) {
            tipo = i + 1;
            break;
        }
    }
    if (nueva) {
        c[0] = c[1] = c[2] = 0;
    }
    c[tipo - 1] += 1;
    const bool escrito = kv::inTransaction(kv::cnn(), [&] {
        tSqlMake m;
        m.Inicializa(QStringLiteral("Registro Movimientos"), nueva ? tSqlMake::Insert : tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), W, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qint64(empleado));
        m.Add(QStringLiteral("REG_fechaent"), Sql::zeroDate(), true, tSqlMake::Date);
        for (int i = 0; i < 3; ++i) m.Add(QStringLiteral("REG_COM%1").arg(i + 1), c[i], nueva || i == tipo - 1);
        for (const char* col : {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso",
                                "Reg_PagVac", "Reg_IniPer", "Reg_MinPer"})
            m.Add(QString::fromLatin1(col), QVariant(0), false);
        m.Add(QStringLiteral("REG_TURNO"), turnoFila, false);
        m.Add(QStringLiteral("REG_CCTO"), ccto, false);
        m.Add(QStringLiteral("REG_DEPTO"), depto, false);
        for (const char* col : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2", "REG_HESUPCVE", "REG_HEHORAS",
                                "REG_CIMPORTE", "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo", "Reg_PagarIncapacidad"})
            m.Add(QString::fromLatin1(col), QVariant(0), false);
        m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), false, tSqlMake::DateTime);
        m.Add(QStringLiteral("Reg_EsFestivo"), QVariant(0), true);
        if (m.Execute() < 0) return false;
        if (vigente && !repetida)
            return m_auditoria->Agregar(empleado, p_dtFecha, tipo, 2, c[0] + c[1] + c[2], true, W, QStringLiteral("0"), QString());
        return true;
    });
    if (!escrito) return;
    if (!vigente) log(QStringLiteral("Empleado dado de BAJA: ") + QString::number(p_lTrab));
    ++m_iComidas;
}
