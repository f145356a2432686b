/*
 * Runs mdb-export once per table of the clock vendor's database, turns its CSV into rows keyed by
 * column name and joins those rows in memory. The jobs of ImportaRelojSw then write the result as
 * shifts, rest-day rows and rest-day patterns. asignarDescansos fills m_patrones, which
 * asignarHorarios and corregirHorarios look up, so both call it before they write. The source is
 * opened on the first read and kept until Desconectar, and m_ocupado turns away a second job while
 * one runs. descansosEmpleados reads no vendor data: it works from the shifts m_horario has
 * loaded.
 */
#include "maintenance/RelojSw.h"

#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tSqlMake.h"
#include "engine/cHorario.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace kv::maintenance {

namespace {

const QString rsw_kModulo = QStringLiteral("UT_IMPORTARDATOS");
const QString rsw_kClave = QStringLiteral("RELOJSW_MDB");
// Both of mdb-export's date forms, so a datetime column reads back whole.
const QString rsw_kFormato = QStringLiteral("%Y-%m-%d %H:%M:%S");

// A whole number of a value read from the source ("12", 12, " 0012 "); 0 when it is none.
long rsw_numero(const QVariant& v)
{
    bool ok = false;
    // The whole text must be a number: "12" gives 12, while "12a", "12.0" and Null leave ok false
    // and end as 0. A Null key and a real key 0 therefore look alike to the joins below.
    const long n = long(v.toString().trimmed().toLongLong(&ok));
    return ok ? n : 0;
}

// LectorMdb delivers text; the typed cases serve a FuenteRelojSw that hands over real dates. Text
// that fits none of the forms gives an invalid value, whose date and time are null.
QDateTime rsw_fechaHora(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    // A form must match the whole text, so a date without a time falls through to the last one and
    // gets midnight.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

// 08:30 gives "0830"; a null time gives an empty text, which horasDia then reads as 0.
QString rsw_hhmm(const QTime& t)
{
    return t.toString(QStringLiteral("HHmm"));
}

// Mov_Turnos as a number: its leading digits ("5", "5|5|..." and " 5" are 5).
long rsw_valor(const QString& texto)
{
    const QString t = texto.trimmed();
    // Stops at the first character that is no digit, so "5|6|7" gives 5 and "|5" gives 0.
    int n = 0;
    while (n < t.size() && t.at(n).isDigit()) ++n;
    return n ? t.left(n).toLong() : 0;
}

} // namespace

// ---- the reader over mdb-export ----

LectorMdb::LectorMdb(const QString& archivo, const QString& programa) : m_archivo(archivo), m_programa(programa) {}

// Blocks the calling thread until mdb-export ends: the start may take 10 seconds, the run itself
// has no limit. The output is parsed only after a normal exit with code 0, so that a broken-off
// run does not pass for a short table.
bool LectorMdb::leer(const QString& tabla, QList<QVariantMap>* filas, QString* error)
{
    if (!QFileInfo::exists(m_archivo)) {
        *error = QStringLiteral("No existe el archivo ") + m_archivo + QLatin1Char('.');
        return false;
    }
    QProcess p;
    p.start(m_programa, {QStringLiteral("-D"), rsw_kFormato, QStringLiteral("-T"), rsw_kFormato, m_archivo, tabla});
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("No se pudo ejecutar ") + m_programa + QStringLiteral(" (paquete mdbtools).");
        return false;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString detalle = QString::fromUtf8(p.readAllStandardError()).trimmed();
        *error = QStringLiteral("No se pudo leer la tabla ") + tabla + QStringLiteral(" de ") + m_archivo
                 + (detalle.isEmpty() ? QString() : QStringLiteral(": ") + detalle);
        return false;
    }
    return leeCsv(p.readAllStandardOutput(), filas, error);
}

bool LectorMdb::leeCsv(const QByteArray& salida, QList<QVariantMap>* filas, QString* error)
{
    const QString t = QString::fromUtf8(salida);
    QList<QVariantList> registros;
    QVariantList actual;
    QString campo;
    bool entre = false, citado = false;
    auto cierraCampo = [&] {
        actual << (citado || !campo.isEmpty() ? QVariant(campo) : QVariant());
        campo.clear();
        citado = false;
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (entre) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote; i passes over the second so that it does
                // not close the text.
                if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    entre = false;
                }
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            entre = citado = true;
        } else if (c == QLatin1Char(',')) {
            cierraCampo();
        } else if (c == QLatin1Char('\n')) {
            cierraCampo();
            registros << actual;
            actual.clear();
        } else if (c != QLatin1Char('\r')) {
            campo += c;
        }
    }
    if (entre) {
        *error = QStringLiteral("Texto sin comilla de cierre en la salida de mdb-export.");
        return false;
    }
    // The last record may come without a line break. After a final break the three tests fail and
    // no empty record is added.
    if (!campo.isEmpty() || citado || !actual.isEmpty()) {
        cierraCampo();
        registros << actual;
    }
    filas->clear();
    if (registros.isEmpty()) return true;
    QStringList nombres;
    // Upper case lets the joins ask for "USERID" however the database spells it.
    for (const QVariant& v : registros.first()) nombres << v.toString().trimmed().toUpper();
    // The message gives r + 1, which counts the header as 1. These are records, not text lines,
    // since a quoted text may span several lines.
    for (qsizetype r = 1; r < registros.size(); ++r) {
        const QVariantList& reg = registros[r];
        if (reg.size() != nombres.size()) {
            *error = QStringLiteral("El renglón %1 de la salida de mdb-export tiene %2 campos; se esperaban %3.")
                         .arg(r + 1)
                         .arg(reg.size())
                         .arg(nombres.size());
            return false;
        }
        QVariantMap m;
        for (qsizetype i = 0; i < nombres.size(); ++i) m.insert(nombres[i], reg[i]);
        filas->append(m);
    }
    return true;
}

// Read anew on each call, but a source already open keeps the path it was made with until
// Desconectar.
QString archivoRelojSw()
{
    const QString v = RutinasAsistencia::RegisterGet(rsw_kClave).trimmed();
    return v.isEmpty() ? kv::dataFile(QStringLiteral("att2000.mdb")) : v;
}

// Saving a blank path brings the default file back, since archivoRelojSw takes an empty setting
// for none.
bool guardaArchivoRelojSw(const QString& archivo)
{
    return RutinasAsistencia::RegisterPut(rsw_kClave, archivo.trimmed());
}

// ---- the jobs ----

ImportaRelojSw::ImportaRelojSw(Fabrica fabrica) : m_fabrica(std::move(fabrica)), m_horario(std::make_unique<cHorario>())
{
    // A caller may replace or empty this function; descansosEmpleados tests it before the call.
    pitido = [] { QApplication::beep(); };
    m_horario->Leer();
}

// Defined here because the header only declares cHorario, and unique_ptr needs the full type to
// delete it.
ImportaRelojSw::~ImportaRelojSw() = default;

// m_fuente is set only after the trial read succeeds, so a failed attempt leaves the object
// unconnected and the next call tries again with a new reader.
bool ImportaRelojSw::Conectar()
{
    if (m_fuente) return true;
    std::unique_ptr<FuenteRelojSw> f = m_fabrica ? m_fabrica() : std::make_unique<LectorMdb>(archivoRelojSw());
    // The file must be there and readable: a first table read proves both.
    QList<QVariantMap> prueba;
    QString error;
    if (!f || !f->leer(QStringLiteral("NUM_RUN"), &prueba, &error)) {
        kv::MsgBox(error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos del reloj.") : error, kv::vbCritical,
                   QStringLiteral("Error de conexión"));
        return false;
    }
    m_fuente = std::move(f);
    return true;
}

namespace {
// Reads a table, showing the reason when it cannot be read.
bool rsw_tabla(FuenteRelojSw& f, const QString& tabla, QList<QVariantMap>* filas)
{
    QString error;
    if (f.leer(tabla, filas, &error)) return true;
    kv::MsgBox(error, kv::vbCritical, QStringLiteral("Error de conexión"));
    return false;
}
} // namespace

// An inner join done by hand: a day row whose schedule is not in NUM_RUN, or whose class is not in
// SchClass, yields nothing. Two classes with the same id yield two rows, which is why horas is a
// multimap.
bool ImportaRelojSw::diasHorario(QList<DiaHorario>* dias)
{
    dias->clear();
    if (!Conectar()) return false;
    QList<QVariantMap> runs, deil, clases;
    if (!rsw_tabla(*m_fuente, QStringLiteral("NUM_RUN"), &runs) || !rsw_tabla(*m_fuente, QStringLiteral("NUM_RUN_DEIL"), &deil)
        || !rsw_tabla(*m_fuente, QStringLiteral("SchClass"), &clases))
        return false;
    QMap<long, QString> nombres;
    for (const QVariantMap& r : runs) nombres.insert(rsw_numero(r.value(QStringLiteral("NUM_RUNID"))), r.value(QStringLiteral("NAME")).toString());
    QMultiMap<long, QPair<QTime, QTime>> horas;
    for (const QVariantMap& c : clases)
        horas.insert(rsw_numero(c.value(QStringLiteral("SCHCLASSID"))),
                     {rsw_fechaHora(c.value(QStringLiteral("STARTTIME"))).time(), rsw_fechaHora(c.value(QStringLiteral("ENDTIME"))).time()});
    for (const QVariantMap& d : deil) {
        const long run = rsw_numero(d.value(QStringLiteral("NUM_RUNID")));
        if (!nombres.contains(run)) continue;
        const auto rango = horas.equal_range(rsw_numero(d.value(QStringLiteral("SCHCLASSID"))));
        for (auto it = rango.first; it != rango.second; ++it)
            dias->append({run, nombres.value(run), int(rsw_numero(d.value(QStringLiteral("SDAYS")))), it->first, it->second});
    }
    // exportarTurnos depends on this order, as it takes neighbouring rows with the same number as
    // one schedule.
    std::stable_sort(dias->begin(), dias->end(), [](const DiaHorario& a, const DiaHorario& b) {
        return a.horario != b.horario ? a.horario < b.horario : a.dia < b.dia;
    });
    return true;
}

bool ImportaRelojSw::asignaciones(QList<Asignacion>* lista)
{
    lista->clear();
    if (!Conectar()) return false;
    QList<QVariantMap> usuarios, runs;
    if (!rsw_tabla(*m_fuente, QStringLiteral("USERINFO"), &usuarios) || !rsw_tabla(*m_fuente, QStringLiteral("USER_OF_RUN"), &runs))
        return false;
    QMultiMap<long, long> gafete; // USERID -> BADGENUMBER
    for (const QVariantMap& u : usuarios) gafete.insert(rsw_numero(u.value(QStringLiteral("USERID"))), rsw_numero(u.value(QStringLiteral("BADGENUMBER"))));
    for (const QVariantMap& r : runs) {
        const auto rango = gafete.equal_range(rsw_numero(r.value(QStringLiteral("USERID"))));
        for (auto it = rango.first; it != rango.second; ++it) {
            if (*it <= 0) continue;
            lista->append({*it, rsw_numero(r.value(QStringLiteral("NUM_OF_RUN_ID"))), rsw_fechaHora(r.value(QStringLiteral("STARTDATE"))).date()});
        }
    }
    // By number, so that "007" and "7" are one employee and his rows are replaced once.
    std::stable_sort(lista->begin(), lista->end(), [](const Asignacion& a, const Asignacion& b) {
        // asignarHorarios needs an employee's rows side by side: were they split into two groups,
        // the DELETE of the second would remove what the first had inserted.
        return a.empleado != b.empleado ? a.empleado < b.empleado : a.desde < b.desde;
    });
    return true;
}

// Each schedule starts as seven rest days and each day row turns one letter to N, so days 1 to 5
// give "NNNNNSS". The map is emptied before the read; after a failure no patterns of an earlier
// run remain.
bool ImportaRelojSw::asignarDescansos()
{
    m_patrones.clear();
    QList<DiaHorario> dias;
    if (!diasHorario(&dias)) return false;
    for (const DiaHorario& d : dias) {
        QString& p = m_patrones[d.horario];
        if (p.isEmpty()) p = QStringLiteral("SSSSSSS");
        // A day outside 1 to 7 has no letter to change, yet its schedule still gets an entry.
        if (d.dia >= 1 && d.dia <= 7) p[d.dia - 1] = QLatin1Char('N');
    }
    return true;
}

// The times travel as HHmm read as a number, not as minutes: 08:30 becomes 830 and 17:00 becomes
// 1700. The largest, 2359, fits in qint16.
double ImportaRelojSw::horasDia(const QTime& inicio, const QTime& fin)
{
    return RutinasAsistencia::FNredo2(RutinasAsistencia::getHorasXDia(qint16(rsw_hhmm(inicio).toInt()), 0, 0,
                                                                       qint16(rsw_hhmm(fin).toInt()), 0));
}

// Walks the sorted rows one schedule at a time, builds seven day texts and seven hour counts, and
// inserts a shift under the schedule's own number. asignarHorarios stores that same number in
// Mov_Turnos, so both jobs have to keep the same key.
bool ImportaRelojSw::exportarTurnos()
{
    if (m_ocupado) return false;
    m_ocupado = true;
    QList<DiaHorario> dias;
    bool ok = diasHorario(&dias);
    static const char* const columnas[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (qsizetype i = 0; ok && i < dias.size();) {
        const long clave = dias[i].horario;
        const QString nombre = dias[i].nombre;
        // A day without a row keeps "|||" and 0 hours; one from 08:00 to 17:00 becomes
        // "0800|1700||".
        QStringList texto(7, QStringLiteral("|||"));
        QList<double> horas(7, 0.0);
        for (; i < dias.size() && dias[i].horario == clave; ++i) {
            const DiaHorario& d = dias[i];
            if (d.dia < 1 || d.dia > 7) continue;
            // When a schedule has two rows for one day, the later one replaces the earlier.
            texto[d.dia - 1] = rsw_hhmm(d.inicio) + QLatin1Char('|') + rsw_hhmm(d.fin) + QStringLiteral("||");
            horas[d.dia - 1] = horasDia(d.inicio, d.fin);
        }
        QStringList pago;
        // QString::number writes a decimal point whatever the locale, so in "8.5,8.5,8,8,8,0,0"
        // the commas separate days only.
        for (double h : horas) pago << QString::number(h);
        tSqlMake m;
        m.Inicializa(QStringLiteral("CATALOGO TURNOS"), tSqlMake::Insert);
        m.AddKey(QStringLiteral("clave"), qlonglong(clave));
        m.Add(QStringLiteral("Nombre"), nombre.left(50));
        m.Add(QStringLiteral("Tolerancia"), 10);
        m.Add(QStringLiteral("ToleranciaComida"), 0);
        for (int k = 0; k < 7; ++k) m.Add(QString::fromLatin1(columnas[k]), texto[k]);
        m.Add(QStringLiteral("Actualizacion"), QDate::currentDate());
        m.Add(QStringLiteral("Usuario"), 0);
        m.Add(QStringLiteral("ChkComida"), QStringLiteral("N"));
        m.Add(QStringLiteral("TopeExtras"), 0);
        m.Add(QStringLiteral("HorasPago"), pago.join(QLatin1Char(',')));
        m.Add(QStringLiteral("HorasxDia"), pago.join(QLatin1Char(',')));
        for (const char* c : {"RetComida", "EntradaDomLunes", "MinComida", "TurnoCambia", "UltimaChecada", "RetardoAnticipado",
                              "RetardoTolerancia", "RetardoAnticipado2", "RetardoTolerancia2", "EntradaNextDay"})
            m.Add(QString::fromLatin1(c), 0);
        m.Add(QStringLiteral("RangoDomLunes"), QString(QLatin1String("")));
        m.Add(QStringLiteral("OpcDias"), QString(QLatin1String("")));
        m.Add(QStringLiteral("ToleranciaSegunda"), QStringLiteral("0|0|0|0"));
        m.Add(QStringLiteral("RetardoMayor"), 25);
        m.Add(QStringLiteral("TipoTurno"), 1);
        // Anything but one stored row ends the loop and withholds the closing message.
        ok = m.Execute() == 1;
    }
    // Runs after a failed export too, since some shifts may be in the table by then.
    m_horario->Leer();
    m_ocupado = false;
    if (ok) kv::MsgBox(QStringLiteral("terminado"));
    return ok;
}

// Takes the assignments in groups of one employee, deletes his rest-day rows and inserts one per
// assignment, with a transaction for each group. A refusal ends the job there. Employees without
// an assignment in the vendor's database keep their rows, as the DELETE names only those in the
// list.
bool ImportaRelojSw::asignarHorarios(int usuario)
{
    if (m_ocupado) return false;
    m_ocupado = true;
    QList<Asignacion> lista;
    bool ok = asignarDescansos() && asignaciones(&lista);
    m_horario->Leer();
    // Taken once, so the rows of one run carry the same stamp.
    const QDateTime ahora = QDateTime::currentDateTime();
    for (qsizetype i = 0; ok && i < lista.size();) {
        const long emp = lista[i].empleado;
        qsizetype fin = i;
        while (fin < lista.size() && lista[fin].empleado == emp) ++fin;
        // One employee's rows are replaced whole or not at all.
        ok = kv::inTransaction(kv::cnn(), [&] {
            if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE MOV_EMPCVE = ?"), {qlonglong(emp)},
                                  {QString(), QStringLiteral("nButton1_Click")})
                < 0)
                return false;
            for (qsizetype k = i; k < fin; ++k) {
                const Asignacion& a = lista[k];
                tSqlMake m;
                m.Inicializa(QStringLiteral("MOVIMIENTOS DESCANSOS"), tSqlMake::Insert);
                m.AddKey(QStringLiteral("MOV_EMPCVE"), qlonglong(emp));
                m.AddKey(QStringLiteral("MOV_FINI"), a.desde, true, tSqlMake::Date);
                m.Add(QStringLiteral("MOV_DIA"), m_patrones.value(a.horario));
                m.Add(QStringLiteral("MOV_usuario"), usuario);
                m.Add(QStringLiteral("MOV_FECHA"), ahora, true, tSqlMake::DateTime);
                m.Add(QStringLiteral("Mov_Horarios"), QString(QLatin1String("")));
                // corregirHorarios reads this number back with rsw_valor.
                m.Add(QStringLiteral("Mov_Turnos"), QString::number(a.horario));
                m.Add(QStringLiteral("Mov_Docto"), QString(QLatin1String("")));
                if (m.Execute() != 1) return false;
            }
            return true;
        });
        i = fin;
    }
    m_ocupado = false;
    if (ok) kv::MsgBox(QStringLiteral("terminado, total ") + QStringLiteral("0"));
    return ok;
}

// Collects the corrections while reading and writes them after the last row: the query selects by
// MOV_DIA, the very column the UPDATE changes, so writing on the way could alter the set being
// walked.
bool ImportaRelojSw::corregirHorarios()
{
    if (m_ocupado) return false;
    m_ocupado = true;
    bool ok = asignarDescansos();
    if (ok) {
        const kv::sql::Donde donde(rsw_kModulo, QStringLiteral("nButton4_Click"));
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT MOV_EMPCVE, MOV_FINI, MOV_TURNOS FROM [MOVIMIENTOS DESCANSOS] WHERE MOV_DIA = ?"),
                                       {QStringLiteral("NNNNNNN")}, donde);
        ok = rs.ok();
        struct Arreglo {
            qlonglong emp;
            QVariant fini;
            QString dia;
        };
        QList<Arreglo> arreglos;
        for (; ok && !rs.eof(); rs.moveNext()) {
            const long turno = rsw_valor(rs.text(QStringLiteral("MOV_TURNOS")));
            // Schedule 83 keeps its row; a schedule the vendor's database does not hold has no
            // pattern to give and its row is left as it is.
            if (turno == 83 || !m_patrones.contains(turno)) continue;
            arreglos.append({rs.toLong(QStringLiteral("MOV_EMPCVE")), rs.value(QStringLiteral("MOV_FINI")), m_patrones.value(turno)});
        }
        for (const Arreglo& a : arreglos) {
            if (kv::sql::ejecutar(QStringLiteral("UPDATE [MOVIMIENTOS DESCANSOS] SET MOV_DIA = ? WHERE MOV_EMPCVE = ? AND MOV_FINI = ?"),
                                  {a.dia, a.emp, a.fini}, donde)
                < 0) {
                ok = false;
                break;
            }
        }
    }
    m_ocupado = false;
    return ok;
}

// Derives one seven-letter pattern per shift, Monday first, with N where m_horario reports hours
// for that day. The first shift's pattern is the one stored; the others serve only for the
// comparison. The updates wait until the employees have been read through.
bool ImportaRelojSw::descansosEmpleados(QString* listaOut)
{
    if (m_ocupado) return false;
    m_ocupado = true;
    m_horario->Leer();
    const kv::sql::Donde donde(QString(), QStringLiteral("nButton3_Click"));
    kv::FiltroEmpleados filtro;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NTURNO, NTURNO2, NTURNO3 FROM [CATALOGO EMPLEADOS]") + filtro.where()
                                       + QStringLiteral(" ORDER BY NTRAB"),
                                   filtro.valores(), donde);
    bool ok = rs.ok();
    struct Cambio {
        qlonglong emp;
        QString dias;
    };
    QList<Cambio> cambios;
    QString lista;
    for (; ok && !rs.eof(); rs.moveNext()) {
        QStringList patrones;
        for (const char* c : {"NTURNO", "NTURNO2", "NTURNO3"}) {
            const int turno = int(rs.toLong(QString::fromLatin1(c)));
            // A 0 ends the employee's shifts: 5, 0, 7 counts as shift 5 alone.
            if (turno == 0) break;
            QString p;
            for (int d = 1; d <= 7; ++d) {
                bool hay = false;
                m_horario->ObtenerHorario(d, turno, 1, hay);
                p += hay ? QLatin1Char('N') : QLatin1Char('S');
            }
            patrones << p;
        }
        // An employee without a first shift keeps his rest days.
        if (patrones.isEmpty()) continue;
        cambios.append({rs.toLong(QStringLiteral("NTRAB")), patrones.first()});
        // With "NNNNNSS" and "NNNNNNS" the first pattern occurs once among two, so the employee is
        // listed; three equal patterns give 3 of 3 and pass.
        if (patrones.size() > 1 && patrones.count(patrones.first()) != patrones.size()) {
            lista += QLatin1Char(',') + QString::number(rs.toLong(QStringLiteral("NTRAB")));
            if (patrones.size() == 2 && pitido) pitido();
        }
    }
    for (const Cambio& c : cambios) {
        if (!ok) break;
        // An update that finds no row still counts as done; only a negative result is a failure.
        ok = kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = ? WHERE NTRAB = ?"), {c.dias, c.emp}, donde) >= 0;
    }
    m_ocupado = false;
    // Handed over even when an update failed, whereas the message box appears only on success.
    if (listaOut) *listaOut = lista;
    if (ok) kv::MsgBox(lista);
    return ok;
}

} // namespace kv::maintenance
