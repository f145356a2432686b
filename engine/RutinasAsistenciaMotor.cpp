/*
 * Turns attendance punches into stored day data and back: it encodes punch times, settles which
 * work date a punch or meal belongs to, words the status of a day, marks permit days and expands
 * an employment history into active days. A stored time is HHMM followed by a status digit, and
 * Int2Seg turns it into the seconds that the date rules compare. entradaDelRegistro rests on
 * DiaDeregistroEntrada, and Estatus2 reaches a special permit's name through ClaveIncapacidad and
 * then PermisoNombreCorto. No state is kept between calls.
 */
#include "engine/RutinasAsistenciaMotor.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/Sql.h"
#include "core/tSqlMake.h"
#include "core/SqlEjecuta.h"
#include "engine/CamposDia.h"
#include "engine/DiaDeTrabajo.h"
#include "engine/cHorario.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace RutinasAsistencia {
namespace {
const QString kMod = QStringLiteral("RutinasAsistencia");
int seg(const QTime& t) { return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0; }
} // namespace

// 08:30 with d 1 gives 8301, and with d 0 just 830. The value doesn't tell which form it is, so
// the caller must know before using IntBd2Int or Int2Seg.
int Time2Int(const QTime& t, int d)
{
    const int hhmm = t.hour() * 100 + t.minute();
    return d == 0 ? hhmm : hhmm * 10 + d;
}

int IntBd2Int(int v) { return v / 10; }

int Int2Seg(int v, int f)
{
    if (f > 0) v /= 10;
    return cHorario::hhmmSeg(v);
}

// 0 or less means no punch and gives an empty text. Values 1 to 9 hold only a status digit, so
// they read as midnight; 8301 gives 08:30.
QString IntTime2str(int v)
{
    if (v <= 0) return QString();
    if (v / 10 == 0) return QStringLiteral("00:00");
    // Two digits each, the hour's last two when it runs past 99; five of these on every day line.
    const int hh = v / 1000 % 100;
    const int mm = v / 10 % 100;
    const char t[5] = {char('0' + hh / 10), char('0' + hh % 10), ':', char('0' + mm / 10), char('0' + mm % 10)};
    return QString::fromLatin1(t, 5);
}

double CalcularTiempo(const QDateTime& a, const QDateTime& b, int u)
{
    // 30 December 1899 at 00:00 is the zero date-time and counts as empty, like an invalid value.
    // Only two empty sides give 0 here.
    const bool ceroA = !a.isValid() || (a.date() == QDate(1899, 12, 30) && a.time() == QTime(0, 0));
    const bool ceroB = !b.isValid() || (b.date() == QDate(1899, 12, 30) && b.time() == QTime(0, 0));
    if (ceroA && ceroB) return 0;
    const qint64 ma = (a.isValid() ? a.toSecsSinceEpoch() : 0) / 60, mb = (b.isValid() ? b.toSecsSinceEpoch() : 0) / 60;
    qint64 m = mb - ma;
    // The difference must fit a signed 16-bit integer, about 22 days either way. Beyond that,
    // error 6 is raised and handled here, and the caller gets 0.
    if (m < -32768 || m > 32767) {
        Globales::raiseErr(Globales::ErrClass::Other, 6, QStringLiteral("Desbordamiento"));
        ManejaError(kMod, QStringLiteral("CalcularTiempo"), QString(), true);
        return 0;
    }
    // A negative difference is read as crossing midnight: 22:00 to 06:00 on one date is -960, plus
    // 1440 makes 480 minutes, or 8 hours with u 1. One day is added once, so a larger step back
    // stays negative.
    if (m < 0) m += 1440;
    return u == 1 ? m / 60.0 : double(m);
}

int codificaChecada(const QTime& t)
{
    // Midnight would encode as 1, whose HHMM part is 0. It becomes 11, the code of 00:01, so that
    // part stays above 0.
    const int v = Time2Int(t, 1);
    return v == 1 ? 11 : v;
}

QDate DiaDeregistroEntrada(cHorario& h, int turno, const QDateTime& t)
{
    const QDate d = t.date();
    bool hay = false;
    int E = h.ObtenerHorario(d.dayOfWeek(), turno, 1, hay);
    if (hay && E == 0) E = 1;
    const int antes = int(h.parametros().ETANTICIP * 60);
    // Start of the early-arrival allowance, wrapped into one day. Entry 08:00 with 60 minutes
    // gives 07:00, below the entry, so the punch keeps its date. Entry 00:30 gives 23:30, above
    // it: the allowance begins the evening before, and the tests below decide.
    const int A = ((E - antes) % 86400 + 86400) % 86400;
    if (A < E % 86400) return d;
    const QDateTime P = d.startOfDay().addSecs(E);
    if (t < P) return d;
    // More than IC_TMINHRA hours after this date's entry, the punch counts for tomorrow. With
    // entry 00:30 and 8 hours, 23:40 is 1390 minutes later, over 480, and moves on; 07:00 is 390
    // and stays.
    const qint64 mins = t.toSecsSinceEpoch() / 60 - P.toSecsSinceEpoch() / 60;
    if (mins > qint64(h.parametros().IC_TMINHRA) * 60) return d.addDays(1);
    return d;
}

QDate DiaDeregistroEntrada(int turno, const QDateTime& t)
{
    cHorario h;
    return DiaDeregistroEntrada(h, turno, t);
}

QDateTime entradaDelRegistro(cHorario& h, int turno, const QDate& fch, const QDate& fechaEnt, int e1)
{
    const int E1 = Int2Seg(e1, 1);
    // A stored entry date up to 1 January 2000, such as the zero date, counts as unset, and the
    // date is then derived from the work date.
    if (fechaEnt.isValid() && fechaEnt > QDate(2000, 1, 1)) return fechaEnt.startOfDay().addSecs(E1);
    const QDate d = DiaDeregistroEntrada(h, turno, fch.startOfDay().addSecs(E1));
    // Going past fch means a punch at that hour belongs to the following work date, so this row's
    // entry fell the evening before. For work date the 10th, entry 23:40 and a 00:30 shift, the
    // rule answers the 11th and the entry is put on the 9th.
    if (d > fch) return fch.addDays(-1).startOfDay().addSecs(E1);
    return d.startOfDay().addSecs(E1);
}

QDate ProcessDayNew(long emp, const QDateTime& t, int ccto, int depto, int puesto, int, bool turnoEmpleado, int& turno)
{
    cHorario h;
    tbCCtos cc(&h);
    tbPuestos pu(&h);
    bool siguiente = false;
    int k = turno;
    kv::engine::DiaDeTrabajo dt{h, cc, pu, false};
    return dt.calcular(emp, t, ccto, depto, puesto, turnoEmpleado, k, QString(), siguiente);
}

void LeerFestivos(std::vector<bool>& festivos, const QDate& ini, const QDate& fin, int& cuantos)
{
    // Both ends count: 1 to 7 January gives 7 elements, with the 6th at index 5. An end before the
    // start gives an empty list.
    const qint64 n = ini.daysTo(fin) + 1;
    festivos.assign(size_t(std::max<qint64>(n, 0)), false);
    cuantos = 0;
    const QString sql = QStringLiteral("SELECT * FROM [Catalogo Dias Festivos] WHERE FECHA >= ") + Sql::sqlDate(ini)
                        + QStringLiteral("  AND FECHA <") + Sql::sqlDate(fin.addDays(1));
    nRecordset rs = kv::sql::abrir(sql, {}, {kMod, QStringLiteral("LeerFestivos")});
    if (!rs.ok()) return;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 i = ini.daysTo(rs.toDate(QStringLiteral("FECHA")));
        if (i >= 0 && i < n) {
            festivos[size_t(i)] = true;
            ++cuantos;
        }
    }
}

namespace {
// Decides from yesterday's and today's day rows whether the moment belongs to today or to a shift
// still open from yesterday. The first rule that holds returns, so their order matters. A failed
// read gives an invalid date, which callers must test for.
QDate diaDeComida(long emp, const QDateTime& t, bool cena, const QString& rutina)
{
    const QDate D = t.date();
    const QString sql = QStringLiteral("select * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=") + QString::number(emp)
                        + QStringLiteral(" AND ( REG_FCH BETWEEN ") + Sql::sqlDate(D.addDays(-1)) + QStringLiteral(" AND ")
                        + Sql::sqlDate(D) + QStringLiteral(")");
    nRecordset rs = kv::sql::abrir(sql, {}, {kMod, rutina});
    if (!rs.ok()) return QDate();
    int hE1 = 0, hS2 = 0, aE1 = 0, aS2 = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const bool hoy = rs.toDate(QStringLiteral("REG_FCH")) == D;
        (hoy ? hE1 : aE1) = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        (hoy ? hS2 : aS2) = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
    }
    if (hE1 > 0 || hS2 > 0) return D;
    if (aS2 > 0) return D;
    if (aE1 > 0) {
        const QDateTime ent = D.addDays(-1).startOfDay().addSecs(Int2Seg(aE1, 1));
        // Yesterday has an entry and no final exit. Both moments are cut to whole hours before
        // subtracting: entry 14:00 and a meal at 02:00 are 12 apart, so yesterday keeps it. From
        // 18 on, the open row no longer claims it.
        const qint64 horas = t.toSecsSinceEpoch() / 3600 - ent.toSecsSinceEpoch() / 3600;
        if (horas < 18) return D.addDays(-1);
    }
    if (cena && seg(t.time()) <= cHorario::hhmmSeg(cParametrosMotor::actuales().CEN_FIN)) return D.addDays(-1);
    return D;
}
} // namespace

// Meals also apply the dinner limit CEN_FIN after midnight. ProcessDayIncidencia leaves it out, so
// without an open shift an early-morning moment stays on its own date.
QDate ProcessDayComedor(long emp, const QDateTime& t, int, int)
{
    return diaDeComida(emp, t, true, QStringLiteral("ProcessDayComedor"));
}

QDate ProcessDayIncidencia(long emp, const QDateTime& t, int, int)
{
    return diaDeComida(emp, t, false, QStringLiteral("ProcessDayIncidencia"));
}

int ClaveIncapacidad(long emp, const QDate& fecha, QString& comentario)
{
    // The join is on the employee alone, so the incidence repeats for each of their day rows and
    // an employee without day rows gives nothing. Only the first row is read.
    const QString sql = QStringLiteral("SELECT Inc_ConCve,INC_COMENTARIO from [registro incidencias] as RI inner join "
                                       "[registro movimientos] as RM on ri.Inc_Empcve=rm.reg_empcve Where Inc_Empcve=")
                        + QString::number(emp) + QStringLiteral(" And Inc_Fecha = ") + Sql::sqlDate(fecha);
    nRecordset rs = kv::sql::abrir(sql, {}, {kMod, QStringLiteral("ClaveIncapacidad")});
    if (!rs.ok()) return 0;
    if (rs.eof()) return 0;
    comentario = rs.text(QStringLiteral("INC_COMENTARIO"));
    return int(rs.toLong(QStringLiteral("Inc_ConCve")));
}

QString PermisoNombreCorto(long clave, long& tipo, bool largo)
{
    // The same column name builds the query and reads the result. When nothing is found tipo keeps
    // the caller's value, so it must be set beforehand, as Estatus2 does with 0.
    const QString campo = largo ? QStringLiteral("Nombre") : QStringLiteral("NombreCorto");
    const QString sql = QStringLiteral("Select ") + campo + QStringLiteral(",TIPOMOV from [Catalogo Movimientos] where Clave=")
                        + QString::number(clave);
    nRecordset rs = kv::sql::abrir(sql, {}, {kMod, QStringLiteral("PermisoNombreCorto")});
    if (!rs.ok()) return QString();
    if (rs.eof()) return QString();
    tipo = rs.toLong(QStringLiteral("TIPOMOV"));
    return rs.text(campo);
}

QString MotivoHE(int clave)
{
    const QString sql = QStringLiteral("Select HEDescripcion from [Catalogo Motivos Horas Extras] where HEClave=") + QString::number(clave);
    nRecordset rs = kv::sql::abrir(sql, {}, {kMod, QStringLiteral("MotivoHE")});
    if (!rs.ok()) return QString();
    return rs.eof() ? QString() : rs.text(QStringLiteral("HEDescripcion"));
}

QString HorasF(double horas)
{
    if (horas == 0) return QString();
    // The English locale fixes the decimal point that the split below looks for. It also groups
    // thousands: 1234.5 gives 1,234:30.
    const QString t = QLocale(QLocale::English).toString(horas, 'f', 2);
    const int p = int(t.indexOf(QLatin1Char('.')));
    if (p < 0) return t.rightJustified(2, QLatin1Char('0')) + QStringLiteral(":00");
    const double frac = QStringLiteral("0.%1").arg(t.mid(p + 1)).toDouble();
    const double x = frac * 60;
    // Rounds to the nearest minute: 8.33 leaves 0.33, or 19.8 minutes, and adding 0.5003 and
    // cutting gives 20, so 08:20. The largest fraction, 0.99, gives 59, so no carry into the hours
    // is needed.
    const int mins = int(std::trunc(x + 0.5003 * (x > 0 ? 1 : (x < 0 ? -1 : 0))));
    return t.left(p).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + QString::number(mins).rightJustified(2, QLatin1Char('0'));
}

// Works in layers: the marks of the day row, the incomplete-day rule, then rest day, holiday and
// absence. A text from the first two ends the search, except for a vacation on a rest day.
// tipoConcepto is written only when the special-permit branch is taken.
QString Estatus2(const nRecordset* rs, const QDate&, bool descanso, bool sinRegistro, bool corto, bool festivo,
                 bool claveEnCorto, bool nombreEnCorto, int& tipoConcepto, bool noValidar)
{
    // The settings are taken only by the rules that read them: most days need none.
    std::optional<cParametrosMotor> parametros;
    const auto p = [&]() -> const cParametrosMotor& {
        if (!parametros) parametros = cParametrosMotor::actuales();
        return *parametros;
    };
    namespace c = kv::campos;
    QString st;
    int suma = 0;
    bool esPEsp = false;
    bool filaPEsp = false;
    const bool conFila = !sinRegistro && rs && !rs->eof();
    if (conFila) {
        const auto v = [&](const nField& f) { return rs->toLong(f); };
        long tipo = 0;
        filaPEsp = v(c::Reg_esPEsp) == 1;
        if (v(c::Reg_esSan) == 1) st = QStringLiteral("Sanción");
        else if (v(c::Reg_esInc) == 1) st = QStringLiteral("Incapacid.");
        else if (v(c::Reg_esVac) > 0) st = QStringLiteral("Vacaciones");
        else if (v(c::Reg_esPer) == 1) st = QStringLiteral("Permiso");
        else if (v(c::Reg_esPar) == 1) st = QStringLiteral("Falta Parc");
        else if (filaPEsp) {
            esPEsp = true;
            QString com;
            const int clave = ClaveIncapacidad(v(c::REG_EMPCVE), rs->toDate(c::REG_FCH), com);
            // In the long form, a permit not found gives an empty text, and the day falls through
            // to the rules for ordinary days.
            st = PermisoNombreCorto(clave, tipo, false);
            tipoConcepto = int(tipo);
            if (corto) {
                if (claveEnCorto) st = QString::number(clave);
                else if (!nombreEnCorto) st = QStringLiteral("E");
            }
        }
        const long e1 = v(c::REG_ENTRADA1);
        const long salida2 = v(c::REG_SALIDA2);
        const long iniPer = v(c::Reg_IniPer);
        // A permit start stands in for the final exit, so a day with an entry that a permit cut
        // short counts as complete.
        const long ultima = iniPer > 0 ? iniPer : salida2;
        const bool incompleto = (e1 > 0) != (ultima > 0);
        suma = int(e1 + v(c::REG_SALIDA1) + v(c::REG_ENTRADA2) + salida2);
        // Only past days, since today's exit may still come. The rule replaces a text already set,
        // such as Permiso, but spares special permits of TIPOMOV 3 or more.
        if (incompleto && rs->toDate(c::REG_FCH) < QDate::currentDate() && p().DIAS_INCOM.trimmed().toUpper() == QLatin1String("N")
            && (esPEsp ? tipo : 0) < 3)
            st = QStringLiteral("Falta");
    }
    const bool vacDescanso = st == QLatin1String("Vacaciones") && descanso;
    if (!st.isEmpty() && !vacDescanso) {
        // A special-permit row keeps its text whole, whatever rule gave it.
        if (corto && !filaPEsp) return st.left(1);
        return st;
    }
    if (descanso) {
        if (corto) return QStringLiteral("D");
        if (sinRegistro) return QStringLiteral("Descanso");
        if (suma == 0) return QStringLiteral("DescansoX");
        return p().swEmpresa == Insta::kEdicion720 ? QStringLiteral("DL") : QStringLiteral("Descanso");
    }
    bool falta = false;
    if (festivo) {
        st = corto ? (sinRegistro || suma == 0 ? QStringLiteral("N") : QStringLiteral("*")) : QStringLiteral("Festivo");
    } else if (sinRegistro || suma == 0) {
        st = corto ? QStringLiteral("F") : QStringLiteral("Falta");
        falta = true;
    } else {
        st = corto ? QStringLiteral("*") : QString();
        // falta says that the exemption below is to be tried, not that the day is an absence. Here
        // st is an asterisk or empty, which that step leaves alone.
        falta = true;
    }
    // Lifts the absence of a day without punches. The Falta of an incomplete day has already
    // returned above and is not lifted.
    if (falta && noValidar && p().ID_EMPNCHK.trimmed() == QLatin1String("T")) {
        if (st == QLatin1String("F")) st = QStringLiteral("*");
        else if (st == QLatin1String("Falta")) st.clear();
    }
    return st;
}

void ActualizaMovimientosPermisos(QDate ini, QDate fin, int tipo, const QDate& finAnterior, long emp, bool& borrar)
{
    // A shortened permit clears instead of marking: when 1 to 10 is cut to 1 to 6, the loop runs
    // over 7 to 10 and borrar tells the caller so. The days kept are not marked again in this
    // call.
    if (finAnterior.isValid() && !Sql::isZeroDate(finAnterior) && fin < finAnterior) {
        ini = fin.addDays(1);
        fin = finAnterior;
        borrar = true;
    }
    const int marca = borrar ? 0 : 1;
    const QString campo = tipo == 3 ? QStringLiteral("Reg_esSan") : QStringLiteral("Reg_esPer");
    for (QDate d = ini; d <= fin; d = d.addDays(1)) {
        tSqlMake m;
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qint64(emp));
        m.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
        m.Add(campo, marca);
        const long n = ForzarGrabado(m.sql());
        if (n < 0) return; // reported; the days before stay as written
        // No row updated means the employee has none for that day. Marking needs one, so it is
        // inserted with zeros; clearing has nothing to undo.
        if (n == 0 && !borrar) {
            tSqlMake i;
            i.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Insert);
            i.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
            i.AddKey(QStringLiteral("REG_EMPCVE"), qint64(emp));
            for (const char* c : {"REG_TURNO", "REG_CCTO", "REG_DEPTO", "REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2",
                                  "REG_SALIDA2", "REG_CIMPORTE", "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo",
                                  "Reg_PagarIncapacidad", "REG_COM1", "REG_COM2", "REG_COM3", "REG_IniPer", "REG_MinPer",
                                  "Reg_esPEsp", "Reg_Descanso", "Reg_PagVac", "Reg_esInc", "Reg_esVac", "Reg_esPar",
                                  "REG_HESUPCVE", "REG_HEHORAS", "Reg_EsFestivo"})
                i.Add(QString::fromLatin1(c), QVariant(0));
            i.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
            i.Add(QStringLiteral("Reg_esPer"), tipo == 3 ? 0 : 1);
            i.Add(QStringLiteral("Reg_esSan"), tipo == 3 ? 1 : 0);
            if (ForzarGrabado(i.sql()) < 0) return;
        }
    }
}

namespace {
// Reads the history into per-day states; returns false when nothing decides day 1.
void leeMovimientos(const QDate& ini, QString& movtos, std::vector<QChar>& estados, std::vector<bool>& activos, int tope,
                    bool crecer)
{
    // Ten entries of seven characters, a letter and ddmmyy: A150324 is an A on 15 March 2024.
    // Padding keeps the fixed positions inside the text, and it changes the caller's string.
    movtos = movtos.leftJustified(240, QLatin1Char(' '));
    for (int t = 1; t <= 10; ++t) {
        const QChar letra = movtos[7 * t - 7];
        const QString txt = movtos.mid(7 * t - 6, 6);
        QDate f;
        if (txt.size() == 6 && txt.trimmed().size() == 6) {
            int y = txt.mid(4, 2).toInt();
            y += y < 30 ? 2000 : 1900;
            f = QDate(y, txt.mid(2, 2).toInt(), txt.left(2).toInt());
        }
        if (f.isValid() && f > ini) {
            if (letra != QLatin1Char('A') && letra != QLatin1Char('R') && letra != QLatin1Char('B')) continue;
            qint64 idx = ini.daysTo(f); // 0-based
            // The cap comes before the size test: with tope 192, a movement 300 days on lands on
            // element 191 if the list reaches that far.
            if (tope > 0 && idx > tope - 1) idx = tope - 1;
            if (idx >= qint64(estados.size())) {
                if (!crecer) continue;
                estados.resize(size_t(idx + 1));
                activos.resize(size_t(idx + 1));
            }
            const bool alta = letra != QLatin1Char('B');
            estados[size_t(idx)] = alta ? QLatin1Char('A') : QLatin1Char('B');
            if (size_t(idx) < activos.size()) activos[size_t(idx)] = alta;
            continue;
        }
        // Entry on or before the start (or blank): decides day 1.
        if (letra == QLatin1Char('B')) {
            estados[0] = QLatin1Char('B');
            activos[0] = false;
            return;
        }
        // The first such entry in text order settles day 1 and ends the reading, so the newest
        // entries must come first. M counts here but is passed over when dated after the start.
        if (letra == QLatin1Char('A') || letra == QLatin1Char('R') || letra == QLatin1Char('M')) {
            estados[0] = QLatin1Char('A');
            activos[0] = true;
            return;
        }
        if (letra == QLatin1Char(' ')) return;
    }
}

void recorre(const QDate& ini, const QDate& fin, std::vector<QChar>& estados, std::vector<bool>& activos)
{
    QChar actual = estados.empty() ? QChar() : estados[0];
    const qint64 n = ini.daysTo(fin) + 1;
    for (qint64 i = 0; i < n && size_t(i) < activos.size(); ++i) {
        // A day without a movement inherits the last state. With A on element 0 and B on element
        // 5, elements 0 to 4 are active and 5 onwards are not: the day of the B is already
        // inactive.
        if (!estados[size_t(i)].isNull() && estados[size_t(i)] != actual) actual = estados[size_t(i)];
        activos[size_t(i)] = actual == QLatin1Char('A');
    }
}
} // namespace

void GetDiasMovimientos_IMSSAN(const QDate& ini, const QDate& fin, QString& movtos, std::vector<bool>& activos)
{
    // One element more than the range has days, and a movement after fin can lengthen the list
    // further. recorre fills only up to fin, so callers should not read beyond the range.
    const qint64 n = ini.daysTo(fin) + 2;
    activos.assign(size_t(std::max<qint64>(n, 1)), false);
    std::vector<QChar> estados(activos.size());
    leeMovimientos(ini, movtos, estados, activos, 0, true);
    recorre(ini, fin, estados, activos);
}

void GetDiasMovimientos_IMSS(const QDate& ini, const QDate& fin, QString& movtos, std::vector<bool>& activos, bool)
{
    std::fill(activos.begin(), activos.end(), false);
    if (activos.empty()) return;
    // The work is done on lists that cover the whole range even when the caller's vector is
    // shorter. Movements beyond them are dropped, and the caller's vector keeps its size.
    std::vector<QChar> estados(std::max<size_t>(activos.size(), size_t(ini.daysTo(fin) + 2)));
    std::vector<bool> copia(estados.size(), false);
    leeMovimientos(ini, movtos, estados, copia, 192, false);
    recorre(ini, fin, estados, copia);
    for (size_t i = 0; i < activos.size() && i < copia.size(); ++i) activos[i] = copia[i];
}

} // namespace RutinasAsistencia
