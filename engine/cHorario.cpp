/*
 * Evaluates a day's punches against the shift catalogue: lateness, worked and paid hours, complete
 * days, overtime and the shift nearest to a punch. Leer loads the catalogue into m_turnos on first
 * use, and Localizar selects the shift that actual and getHora then read. The members m_E, m_S,
 * m_CS and m_CE are scratch times, holding either the schedule or the adjusted punches, and
 * horaQueCruzaDia reads them, so they must be set before it is called. ValidaRetardo works out
 * lateness, horasDelDia the hours, and DiaCompleto and CalculaHorasExtras build on both. Times are
 * seconds of the day, while results are minutes or decimal hours.
 */
#include "engine/cHorario.h"

#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
const QString kModHorario = QStringLiteral("cHorario");
constexpr int kDia = 86400;

int floorDiv(int a, int b)
{
    // Integer division in C++ truncates toward zero, which would round negative times up. For a =
    // -61 and b = 60 this gives -((61 + 59) / 60) = -2, where plain division gives -1. The divisor
    // must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Numeric value of a text keeping digits, sign and decimal point only.
double valorLimpio(const QString& s)
{
    QString t;
    for (QChar c : s)
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) t += c;
    return t.toDouble();
}

std::array<double, 7> sieteValores(const QString& lista)
{
    std::array<double, 7> out{};
    const QStringList p = lista.split(QLatin1Char(','));
    // Missing values stay 0 and those after the seventh are ignored. Callers index the result by
    // weekday minus one.
    for (int i = 0; i < 7 && i < p.size(); ++i) out[size_t(i)] = valorLimpio(p[i]);
    return out;
}

// A weekday's four scheduled times in seconds: none without an entry or exit, 24:00 as midnight,
// and a meal time at midnight kept apart from an empty one.
cHorario::Turno::Dia diaProgramado(const std::array<int, 4>& h)
{
    cHorario::Turno::Dia d;
    // The four values come as entry, exit, meal out and meal return. This test uses the stored
    // numbers before 2400 is turned into 0, so an entry stored as 2400 still counts as a schedule,
    // while 0 and 0 means there is none.
    if (h[0] == 0 && h[1] == 0) return d;
    d.hay = true;
    for (size_t slot = 0; slot < 4; ++slot) {
        const int v = h[slot] == 2400 ? 0 : h[slot];
        int seg = cHorario::hhmmSeg(v);
        // A meal time at midnight becomes second 1 when the other meal time is filled, since two
        // zeros mark the day as having no meal. The extra second does not alter results in
        // minutes, because minutos floors both ends.
        if (seg == 0 && ((slot == 2 && h[3] >= 1) || (slot == 3 && h[2] >= 1))) seg = 1;
        d.programado[slot] = seg;
    }
    d.corrido = d.programado[2] == 0 && d.programado[3] == 0;
    return d;
}

int segDe(int almacenado)
{
    // Stored punches carry one digit after hhmm, dropped here: 8305 becomes 830. A stored 5 gives
    // second 0 but is itself nonzero, which is why callers test the stored value, and not the
    // seconds, to know whether a punch exists.
    return almacenado > 0 ? cHorario::hhmmSeg(almacenado / 10) : 0;
}
} // namespace

int cHorario::hhmmGuardado(const QString& texto, bool* leido)
{
    const QString t = texto.trimmed();
    const qsizetype dosPuntos = t.indexOf(QLatin1Char(':'));
    if (dosPuntos > 0) {
        bool h = false, m = false;
        const int horas = t.left(dosPuntos).toInt(&h), minutos = t.mid(dosPuntos + 1).toInt(&m);
        // "8:30" gives 830. Text with a colon but invalid parts, such as "8:75", falls through to
        // ValEntero like text without a colon, and then leido is left for that call to set.
        if (h && m && horas >= 0 && minutos >= 0 && minutos < 60) {
            if (leido) *leido = true;
            return horas * 100 + minutos;
        }
    }
    return int(NewModule::ValEntero(t, leido));
}

cHorario::cHorario() : m_par(cParametrosMotor::actuales())
{
    m_permisos.Leer();
}

cHorario::~cHorario() = default;

int cHorario::minutos(int a, int b)
{
    // Each time is floored to its minute before subtracting, so 08:00:59 to 08:01:00 counts as 1
    // minute and 08:00:00 to 08:00:59 as 0. The result is negative when b is earlier than a.
    return floorDiv(b, 60) - floorDiv(a, 60);
}

int cHorario::minutosReloj(int a, int b)
{
    // Reads the span as going forward on the clock: 22:00 to 06:00 is 360 - 1320 = -960, plus 1440
    // gives 480 minutes.
    const int m = minutos(a, b);
    return m < 0 ? m + 1440 : m;
}

void cHorario::Inicializa()
{
    m_turnoActual = 0;
    // Clearing the flag is enough to drop the cached schedule hours too: getHorasXDia looks in
    // that cache only while the catalogue is loaded, and Leer empties it before loading again.
    m_cargado = false;
    m_par = cParametrosMotor::actuales();
}

void cHorario::Leer(int)
{
    if (m_cargado) return;
    m_horasProgramadas.clear();
    const QString sql = QStringLiteral(
        "SELECT Clave,Nombre,Nombre,Tolerancia,ToleranciaComida,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo,"
        "Actualizacion,Usuario,topeextras,HorasPago, ChkComida,retcomida,EntradaDomLunes,RangoDomLunes,MinComida,"
        "TurnoCambia,HorasxDia,UltimaChecada,RetardoAnticipado,RetardoTolerancia,ToleranciaSegunda,RetardoMayor,TipoTurno,"
        "RetardoAnticipado2,RetardoTolerancia2,OpcDias, EntradaNextDay, SalidaNextDay FROM [CATALOGO TURNOS] ORDER BY CLAVE");
    // With 1000 entries a shift key indexes the vector directly; entry 0 stays blank. All entries
    // are reset first, so a shift deleted from the table does not survive a new load.
    m_turnos.assign(1000, Turno{});
    nRecordset rs = kv::sql::abrir(sql, {}, {kModHorario, QStringLiteral("Leer")});
    // On a failed query the flag stays false, so the next use tries to load again; until then the
    // shifts read as blank.
    if (!rs.ok()) return;
    static const char* dias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (; !rs.eof(); rs.moveNext()) {
        const int k = int(rs.toLong(QStringLiteral("Clave")));
        if (k < 1 || k > 999) continue; // keys outside the catalogue's range are not shifts
        Turno& t = m_turnos[size_t(k)];
        t.existe = true;
        t.nombre = rs.text(QStringLiteral("Nombre"));
        t.tolerancia = int(rs.toLong(QStringLiteral("Tolerancia")));
        t.toleranciaComida = int(rs.toLong(QStringLiteral("ToleranciaComida")));
        // The bar added after each weekday column keeps its last number apart from the first
        // number of the next column when the text is split further on.
        for (const char* d : dias) t.dias += rs.text(QString::fromLatin1(d)) + QLatin1Char('|');
        t.topeExtras = rs.toDouble(QStringLiteral("topeextras"));
        t.horasPago = sieteValores(rs.text(QStringLiteral("HorasPago")));
        const QString chk = rs.text(QStringLiteral("ChkComida")).trimmed().toUpper();
        t.abierto = chk == QLatin1String("S");
        t.abiertoComida = chk == QLatin1String("C");
        t.retComida = rs.toBool(QStringLiteral("retcomida"));
        t.entDomLunes = rs.toLong(QStringLiteral("EntradaDomLunes")) == 1;
        const QString rango = rs.text(QStringLiteral("RangoDomLunes"));
        // The flag is kept beside the hour because 0 seconds is also a real hour, midnight, and
        // could not tell an empty field from it.
        t.rangoDomLunes = !rango.trimmed().isEmpty();
        t.rangoDomLunesSeg = hhmmSeg(hhmmGuardado(rango));
        t.minComida = int(rs.toLong(QStringLiteral("MinComida")));
        t.turnoCambia = int(rs.toLong(QStringLiteral("TurnoCambia")));
        t.horasxDia = sieteValores(rs.text(QStringLiteral("HorasxDia")));
        t.ultimaChecada = rs.toBool(QStringLiteral("UltimaChecada"));
        t.retAnticipado = rs.toBool(QStringLiteral("RetardoAnticipado"));
        t.retTolerancia = int(rs.toLong(QStringLiteral("RetardoTolerancia")));
        const QString ts = rs.text(QStringLiteral("ToleranciaSegunda"));
        // The number of bars decides which options the text holds. "10|3|1|0|1" has four: 10
        // minutes, 3 times, ignoraComida on, incompletoConInvalidas off,
        // noRecuperaEnSalidaAnticipada on. With three bars the last character is
        // incompletoConInvalidas, and with one or two it is ignoraComida.
        const int barras = int(ts.count(QLatin1Char('|')));
        if (barras > 0) {
            const QStringList f = ts.split(QLatin1Char('|'));
            t.tol2Minutos = int(NewModule::ValEntero(f[0])); // an empty minutes field reads 0
            const int p = int(ts.indexOf(QLatin1Char('|')));
            // Takes a single digit after the first bar, so the number of times ranges from 0 to 9;
            // anything but a digit there reads 0.
            t.tol2Veces = p + 1 < ts.size() && ts[p + 1].isDigit() ? ts[p + 1].digitValue() : 0;
            const auto uno = [](QChar c) { return c == QLatin1Char('1'); };
            const QChar ultimo = ts.isEmpty() ? QChar() : ts.back();
            if (barras >= 4) {
                t.ignoraComida = !f[2].isEmpty() && uno(f[2][0]);
                t.incompletoConInvalidas = !f[3].isEmpty() && uno(f[3][0]);
                t.noRecuperaEnSalidaAnticipada = uno(ultimo);
            } else if (barras == 3) {
                t.ignoraComida = !f[2].isEmpty() && uno(f[2][0]);
                t.incompletoConInvalidas = uno(ultimo);
            } else {
                t.ignoraComida = uno(ultimo);
            }
        }
        t.retardoMayor = int(rs.toLong(QStringLiteral("RetardoMayor")));
        t.tipoTurno = int(rs.toLong(QStringLiteral("TipoTurno")));
        t.retAnticipado2 = rs.toBool(QStringLiteral("RetardoAnticipado2"));
        t.retTolerancia2 = int(rs.toLong(QStringLiteral("RetardoTolerancia2")));
        t.opcDias = rs.text(QStringLiteral("OpcDias")).trimmed();
        t.entradaNextDay = rs.toLong(QStringLiteral("EntradaNextDay")) == 1;
        t.salidaNextDay = rs.toLong(QStringLiteral("SalidaNextDay")) == 1;
        // The weekday columns are one stream of numbers, four per weekday.
        const QStringList tok = t.dias.split(QLatin1Char('|'));
        // Token i belongs to weekday i / 4 and slot i % 4, so token 5 is Tuesday's exit. This
        // relies on each column holding exactly four numbers: one fewer would move the numbers of
        // the following weekdays one place.
        for (int i = 0; i < 28 && i < tok.size(); ++i) t.horario[size_t(i / 4)][size_t(i % 4)] = hhmmGuardado(tok[i]);
        for (size_t d = 0; d < 7; ++d) t.semana[d] = diaProgramado(t.horario[d]);
    }
    m_cargado = true;
}

namespace {
// What a shift outside the catalogue reads as; asked for on every day, so made once.
const cHorario::Turno kTurnoVacio;
} // namespace

// Loads the catalogue if needed and answers a key outside 1 to 999 with the blank shift. The
// reference points into m_turnos, which Leer refills, so it must not be kept across Inicializa or
// Localizar(0).
const cHorario::Turno& cHorario::turno(int clave)
{
    if (!m_cargado) Leer();
    if (clave < 1 || clave > 999 || size_t(clave) >= m_turnos.size()) return kTurnoVacio;
    return m_turnos[size_t(clave)];
}

// The shift being evaluated and its times, asked several times a day: inline.
inline const cHorario::Turno& cHorario::actual() const
{
    if (m_turnoActual < 1 || size_t(m_turnoActual) >= m_turnos.size()) return kTurnoVacio;
    return m_turnos[size_t(m_turnoActual)];
}

// Selects the shift for the calls that follow. A key out of range is stored as -1, which actual
// reads as the blank shift; unlike 0, it leaves the loaded catalogue in place.
inline void cHorario::Localizar(int k)
{
    if (k == 0) {
        m_turnoActual = 0;
        m_cargado = false; // the next use reads the catalogue again
        return;
    }
    if (!m_cargado) Leer();
    m_turnoActual = (k > 0 && k <= 999) ? k : -1;
}

inline int cHorario::getHora(int dia, int slot) const
{
    if (dia < 1 || dia > 7 || slot < 1 || slot > 4) return 0;
    // Converts the stored numbers as they are, without the adjustments diaProgramado makes for
    // 24:00 and for a meal at midnight; those are found in semana.
    return hhmmSeg(actual().horario[size_t(dia - 1)][size_t(slot - 1)]);
}

// Slots are 1 entry, 2 exit, 3 meal out and 4 meal return. Since 0 seconds can be midnight or no
// schedule at all, callers have to look at horario before trusting a zero.
int cHorario::ObtenerHorario(int dia, int k, int slot, bool& horario)
{
    horario = false;
    if (k == 0 || dia < 1 || dia > 7 || slot < 1 || slot > 4) return 0;
    Localizar(k);
    const Turno::Dia& d = actual().semana[size_t(dia - 1)];
    horario = d.hay;
    return d.programado[size_t(slot - 1)];
}

bool cHorario::esHorarioCorrido(int k, int dia)
{
    // Arguments out of range answer true, so callers treat such a day as one without a meal.
    if (k == 0 || dia < 1 || dia > 7) return true;
    Localizar(k);
    return actual().semana[size_t(dia - 1)].corrido;
}

// Tells which time is the first to fall on the next day: 1 meal out, 2 meal return, 4 exit, 0
// none. Whether the shift crosses midnight comes from its schedule, but the code comes from m_E,
// m_CS, m_CE and m_S as the caller left them. Entry 22:00 with a meal at 02:00 gives 1; entry
// 18:00 with a meal from 23:30 to 00:30 gives 2.
int cHorario::horaQueCruzaDia(int k, int dia)
{
    if (k == 0 || dia < 1 || dia > 7) return 0;
    Localizar(k);
    const Turno::Dia& d = actual().semana[size_t(dia - 1)];
    if (d.programado[0] <= d.programado[1]) return 0;
    if (d.corrido) return 4;
    if (m_E > m_CS) return 1;
    if (m_E > m_CE) return 2;
    if (m_E > m_S) return 4;
    return 0;
}

QString cHorario::Nombre(int k) const
{
    if (k < 1 || size_t(k) >= m_turnos.size()) return QString();
    return m_turnos[size_t(k)].nombre;
}

double cHorario::TopeHrasExtras(int k) { return k <= 0 ? 0 : turno(k).topeExtras; }
QString cHorario::OpcionDias(int k) { return k <= 0 ? QString() : turno(k).opcDias; }
bool cHorario::HorarioAbierto(int k) { return turno(k).abierto; }
bool cHorario::HorarioAbiertoComida(int k) { return turno(k).abiertoComida; }
bool cHorario::EntradaDomingoLunes(int k) { return turno(k).entDomLunes; }
bool cHorario::EntradaNextDay(int k) { return turno(k).entradaNextDay; }
bool cHorario::SalidaNextDay(int k) { return turno(k).salidaNextDay; }
int cHorario::TurnoOpcional(int k) { return turno(k).turnoCambia; }
int cHorario::ComidaMinutos(int k) { return turno(k).minComida; }
int cHorario::ToleranciaSegunda(int k) { return k <= 0 ? 0 : turno(k).tol2Minutos; }
int cHorario::ToleranciaSegundaNVeces(int k) { return k <= 0 ? 0 : turno(k).tol2Veces; }
int cHorario::TipoTurno(int k) { return k <= 0 ? 0 : turno(k).tipoTurno; }

namespace {
template <typename F>
auto leido(const std::vector<cHorario::Turno>& v, int k, F f) -> decltype(f(v[0]))
{
    // The const readers below cannot load the catalogue, so before the first load they return 0 or
    // false through this test, unlike the getters above, which go through turno.
    if (k < 1 || size_t(k) >= v.size()) return {};
    return f(v[size_t(k)]);
}
} // namespace

bool cHorario::RangoDomingoLunes(int k, int& hora) const
{
    if (k < 1 || size_t(k) >= m_turnos.size()) return false;
    // The hour is written even when the result is false because the shift has no such hour; it is
    // left untouched only for a key outside the loaded shifts.
    hora = m_turnos[size_t(k)].rangoDomLunesSeg;
    return m_turnos[size_t(k)].rangoDomLunes;
}
int cHorario::RetardoMayor(int k) const { return leido(m_turnos, k, [](const Turno& t) { return t.retardoMayor; }); }
bool cHorario::UltimaChecada(int k) const { return leido(m_turnos, k, [](const Turno& t) { return t.ultimaChecada; }); }
bool cHorario::IgnoraComida(int k) const { return leido(m_turnos, k, [](const Turno& t) { return t.ignoraComida; }); }
bool cHorario::NoRecuperaEnSalidaAnticipada(int k) const
{
    return leido(m_turnos, k, [](const Turno& t) { return t.noRecuperaEnSalidaAnticipada; });
}
bool cHorario::IncompletoConInvalidas(int k) const
{
    return leido(m_turnos, k, [](const Turno& t) { return t.incompletoConInvalidas; });
}

bool cHorario::RetardoJustificado(long emp, const QDate& fecha)
{
    if (emp == 0 || !fecha.isValid() || Sql::isZeroDate(fecha)) return false;
    const QString sql = QStringLiteral("SELECT Reg_Justificado FROM [REGISTRO RETARDOS JUSTIFICADOS] WHERE REG_EMPCVE=")
                        + QString::number(emp) + QStringLiteral(" AND REG_FECHA=") + Sql::sqlDate(fecha);
    nRecordset rs = kv::sql::abrir(sql, {}, {kModHorario, QStringLiteral("RetardoJustificado")});
    if (!rs.ok()) return false;
    // Only the first row found counts; a missing row or a failed query means the lateness is not
    // justified.
    return !rs.eof() && rs.toLong(QStringLiteral("Reg_Justificado")) == 1;
}

int cHorario::minutosTarde(int k, int dia, int e1, int s1, int e2, int s2, int permiso, bool paraHE)
{
    int base = 0, mins = 0, porDia = 0, cont = 0, temprano = 0;
    bool doble = false;
    // Asks ValidaRetardo for the minutes alone and discards its other results. With employee 0 and
    // no special permit the incident query is skipped, and the second tolerance count starts from
    // 0 on each call. The entries go before the exits here, unlike in this method's own
    // parameters.
    ValidaRetardo(e1, e2, dia, k, base, s1, s2, false, mins, permiso, 0, QDate(), doble, porDia, nullptr, cont, 0, temprano,
                  paraHE);
    return mins;
}

// Returns whether the day is late and leaves the minutes in p_iMinutosTarde. Punches arrive as
// hhmm, with 0 for none. Four checks measure the entry, the meal exit, the meal return and the
// final exit; their minutes are added up, and then the second tolerance and the recovered time may
// reduce them. It leaves m_E, m_S, m_CS and m_CE on the schedule.
bool cHorario::ValidaRetardo(int p_iEnt1, int p_iEnt2, int dia, int k, int& p_ipnBaseRecuperacion, int p_iSal1,
                             int p_iSal2, bool, int& p_iMinutosTarde, int p_iPermiso, long p_lEmpleado,
                             const QDate& p_dtFecha, bool& p_bDobleRetardo, int& p_iRetardosPorDia,
                             QString* p_vTipoRetardos, int& p_iTolerancia2Contador, int p_iPermisoEsp,
                             int& p_iRetSaliTemprano, bool p_bParaHorasExtras, int* minutosTipo)
{
    if (k == 0) return false;
    Localizar(k);
    const Turno& t = actual();
    const int ed = m_par.swEmpresa;
    m_E = getHora(dia, 1);
    m_S = getHora(dia, 2);
    m_CS = getHora(dia, 3);
    m_CE = getHora(dia, 4);
    const int E = m_E, S = m_S, CS = m_CS, CE = m_CE;

    int pE1 = 0, pE2 = 0, pS1 = 0, pS2 = 0;
    // Permit minutes work in the employee's favour: further down they make entries count as
    // earlier and exits as later.
    if (m_permisos.Buscar(p_iPermiso)) {
        pE1 = m_permisos.Per_MinE1;
        pE2 = m_permisos.Per_MinE2;
        pS1 = m_permisos.Per_MinS1;
        pS2 = m_permisos.Per_MinS2;
    }
    const int ent = hhmmSeg(p_iEnt1), ret = hhmmSeg(p_iEnt2), sal1 = hhmmSeg(p_iSal1), sal2 = hhmmSeg(p_iSal2);

    if (p_iPermisoEsp > 0) {
        const QString sql = QStringLiteral("SELECT INC_HINICIO, INC_HFIN FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=")
                            + QString::number(p_lEmpleado) + QStringLiteral(" AND INC_FECHA=") + Sql::sqlDate(p_dtFecha)
                            + QStringLiteral(" AND INC_CONCVE >0 ORDER BY INC_REG");
        int hE1 = 0, hE2 = 0, hS1 = 0, hS2 = 0;
        nRecordset rs = kv::sql::abrir(sql, {}, {kModHorario, QStringLiteral("ValidaRetardo")});
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const int ini = segDe(int(rs.toLong(QStringLiteral("INC_HINICIO"))));
            const int fin = segDe(int(rs.toLong(QStringLiteral("INC_HFIN"))));
            // The length of an incident replaces the permit minutes of the punch it covers. An
            // incident from 08:00 to 10:00 on a shift that starts at 08:00 gives 120 minutes for
            // the entry. Ranges that match no punch leave the permit's values as they were.
            const int largo = minutosReloj(ini, fin);
            if (ini == E) hE1 = largo;
            else if (ini == CE) hE2 = largo;
            // With a fixed meal length the expected return depends on the actual exit: out at
            // 13:00 with 60 minutes allowed, an incident starting at 14:00 covers the return.
            if (t.minComida >= 1 && ini != ret && sal1 > 0 && sal1 >= CS && sal1 + t.minComida * 60 == ini) hE2 = largo;
            if (sal1 > 0 && t.retAnticipado && sal1 < CS && ini <= sal1 && sal1 < fin) hS1 = largo;
            if (sal2 > 0 && t.retAnticipado2 && sal2 < S && ini <= sal2 && sal2 < fin) hS2 = largo;
        }
        if (hE1 > 0) pE1 = hE1;
        if (hE2 > 0) pE2 = hE2;
        if (hS1 > 0) pS1 = hS1;
        if (hS2 > 0) pS2 = hS2;
    }

    if (E == 0 && CS == 0 && CE == 0 && S == 0) {
        p_iMinutosTarde = 0;
        return false;
    }
    const bool comida = !esHorarioCorrido(k, dia);
    Localizar(k);
    const bool cruza = E > S;
    const int codigo = cruza ? horaQueCruzaDia(k, dia) : 0;
    const int h2359 = 23 * 3600 + 59 * 60;

    bool tarde = false;
    int latE = 0, latC = 0, antS1 = 0, antS2 = 0, aparte = 0, latC99 = 0;
    // A difference above 579 minutes is dropped to 0, so a punch that far from its scheduled time
    // does not count as lateness.
    const auto limite = [](int m) { return m > 579 ? 0 : m; };
    // Records one lateness; the second one in the same day also sets the double lateness flag.
    const auto marca = [&]() {
        if (tarde) p_bDobleRetardo = true;
        tarde = true;
    };
    // The tolerance is a threshold and not a discount: with 10 minutes, 10 late gives 0 and 11
    // late gives 11. Edition 99 subtracts it, giving 1, and edition 121 does so below 31 minutes.
    const auto toleranciaEntrada = [&](int lat) {
        if (lat <= t.tolerancia) return 0;
        if (ed == Insta::kEdicion99) return lat - t.tolerancia;
        if (ed == Insta::kEdicion121 && lat < 31) return lat - t.tolerancia;
        return lat;
    };

    // Entry.
    {
        const int a = ent - pE1 * 60;
        if (a > E) latE = limite(minutos(E, a));
        else if (cruza && codigo == 1 && a < CS) latE = limite(minutos(E, h2359) + 1 + minutos(0, a));
        latE = toleranciaEntrada(latE);
        if (latE > 0) tarde = true;
    }
    const auto salidaComida = [&]() {
        if (p_iSal1 == 0 || !t.retAnticipado) return;
        const int a = sal1 + pS1 * 60;
        if (a > 0 && a < CS) antS1 = limite(minutos(a, CS));
        else if (cruza && codigo == 1 && a > CE) antS1 = limite(minutos(a, h2359) + 1 + minutos(0, CS));
        else return;
        if (antS1 > t.retTolerancia) marca();
        else antS1 = 0;
    };
    const auto regresoComida = [&]() {
        if (!comida || t.retComida) return;
        const int r = ret - pE2 * 60;
        if (t.minComida > 0) {
            int largo;
            // Edition 121 assigns a length when meal punches are missing: none at all counts as 0,
            // and just one counts as twice the allowance, so the excess comes to one whole
            // allowance.
            if (!cruza && ed == Insta::kEdicion121 && p_iSal1 == 0 && p_iEnt2 == 0) largo = 0;
            else if (!cruza && ed == Insta::kEdicion121 && ((p_iSal1 == 0) != (p_iEnt2 == 0))) largo = 2 * t.minComida;
            else largo = minutos(sal1, r);
            // Only the excess over the allowed length counts, and only when it passes the meal
            // tolerance: 30 minutes allowed, out at 14:00 and back at 14:40, leaves 10 to compare
            // with it.
            if (largo > t.minComida) {
                latC = largo - t.minComida;
                if (latC > t.toleranciaComida) {
                    if (cruza) tarde = true;
                    else marca();
                } else {
                    latC = 0;
                }
            }
            if (cruza) return;
        }
        // On a shift within one day the scheduled return is checked as well, even with a fixed
        // meal length, and its result replaces the one found above.
        if (r > CE) {
            latC = minutos(CE, r);
            if (cruza) latC = limite(latC);
            if (latC > t.toleranciaComida) marca();
            else latC = 0;
        }
        if (ed == Insta::kEdicion99) latC99 = latC;
    };
    const auto salidaFinal = [&]() {
        if (p_iSal2 == 0 || !(t.retAnticipado2 || ed == Insta::kEdicion121)) return;
        // The permit only moves the limit; the minutes are still measured to the scheduled exit.
        // With exit 18:00 and a permit of 30, leaving at 17:20 counts 40 minutes.
        if (sal2 < S - pS2 * 60) {
            antS2 = limite(minutos(sal2, S));
            if (antS2 > t.retTolerancia2) {
                if (t.retAnticipado2) marca();
                if (ed == Insta::kEdicion121 && !cruza) {
                    // Edition 121 keeps these minutes out of the day's lateness but still reports
                    // them in p_iRetSaliTemprano.
                    aparte += antS2;
                    antS2 = 0;
                }
            } else {
                antS2 = 0;
            }
        }
    };
    // The order affects the double lateness flag. On a shift that crosses midnight, an excess over
    // the meal length sets tarde directly; if it ran first, an early meal exit would then be taken
    // for a second lateness.
    if (!cruza) {
        regresoComida();
        salidaComida();
    } else {
        salidaComida();
        regresoComida();
    }
    salidaFinal();

    // Day totals.
    int eventos = latE > 0 ? 1 : p_iRetardosPorDia;
    eventos += (latC > 0) + (antS1 > 0) + (antS2 > 0);
    p_iRetardosPorDia = eventos;
    if (p_vTipoRetardos) {
        p_vTipoRetardos[0] = QString::number(latE);
        p_vTipoRetardos[1] = QString::number(latC);
    }
    if (minutosTipo) minutosTipo[0] = latE, minutosTipo[1] = latC;
    int mins = latE + latC + antS1 + antS2;
    p_iRetSaliTemprano = antS2 + aparte;
    // In edition 99 a late meal return ends the evaluation: its minutes alone are returned,
    // without the entry's, and no recovery is applied.
    if (ed == Insta::kEdicion99 && latC99 > 0) {
        p_iMinutosTarde = latC99;
        return true;
    }

    // The base multiplies the lateness before recovered time is taken off. With base 0 this whole
    // step is skipped and the minutes stand as measured, which is how a shift with
    // noRecuperaEnSalidaAnticipada treats a day with an early exit.
    int base = m_par.IPBASERET;
    if (t.noRecuperaEnSalidaAnticipada && (antS1 > 0 || antS2 > 0)) base = 0;
    p_ipnBaseRecuperacion = base;
    if (base >= 1) {
        int recupera = 0;
        bool aplicar = true;
        if (tarde) {
            // An entry past the second tolerance gets no recovery. One between the two tolerances
            // clears the whole day's lateness while uses remain, and each use is counted in the
            // caller's counter; a limit of 0 means no limit. Once the uses run out, the lateness
            // stands without recovery.
            if (t.tol2Minutos > 0) {
                if (latE > t.tol2Minutos) {
                    aplicar = false;
                } else if (latE > t.tolerancia) {
                    if (t.tol2Veces < 1 || p_iTolerancia2Contador < t.tol2Veces) {
                        if (t.tol2Veces >= 1) ++p_iTolerancia2Contador;
                        tarde = false;
                        mins = 0;
                    } else {
                        aplicar = false;
                    }
                }
            }
            if (aplicar) {
                // Time given back is added up from a meal not taken, an early entry, a meal
                // shorter than allowed or taken inside its hours, and a late exit.
                if (comida && p_iSal1 == 0 && p_iSal2 != 0 && !t.ignoraComida)
                    recupera += t.minComida > 0 ? t.minComida : minutos(CS, CE);
                if (p_iEnt1 != 0 && ent < E) recupera += minutos(ent, E);
                if (t.minComida != 0) {
                    if (p_iSal1 != 0 && p_iEnt2 != 0 && minutos(sal1, ret) < t.minComida)
                        recupera += t.minComida - minutos(sal1, ret);
                } else {
                    if (p_iEnt2 != 0 && CE != 0 && ret < CE) recupera += minutos(ret, CE);
                    if (p_iSal1 != 0 && CS != 0 && sal1 > CS) recupera += minutos(CS, sal1);
                }
                if (p_iSal2 != 0 && S != 0 && sal2 > S) recupera += minutos(S, sal2);
            }
        }
        if (aplicar && !p_bParaHorasExtras) {
            // With base 2, 15 minutes late and 20 recovered leave 15 * 2 - 20 = 10. For overtime
            // the minutes are kept without recovery.
            mins = mins * base - recupera;
            if (mins <= 0) mins = 0;
        }
    }
    // A day reported late must carry minutes: no minutes, not late.
    if (mins < 1) {
        p_iRetardosPorDia = 0;
        tarde = false;
        mins = 0;
    }
    p_iMinutosTarde = mins;
    return tarde;
}

double cHorario::getHorasXDia(int k, int dia, int modo, int pE1, int pS1, int pE2, int pS2, int permiso,
                              bool calcTotales, bool tomarHorasTurno, int p_iMins, bool* p_bDiaIncompleto,
                              const QDate& fecha, long trab, bool tomarEntAnt, bool paraHE)
{
    // A day's schedule alone (no punches) depends on the shift, the weekday, the meal minutes, the
    // paid hours' option and the overtime setting: worked out once while the catalogue is held.
    const bool programadas = modo == 0 && !p_bDiaIncompleto && k >= 1 && k <= 999 && dia >= 1 && dia <= 7 && p_iMins >= 0;
    if (!programadas)
        return horasDelDia(k, dia, modo, pE1, pS1, pE2, pS2, permiso, calcTotales, tomarHorasTurno, p_iMins, p_bDiaIncompleto,
                           fecha, trab, tomarEntAnt, paraHE, nullptr);
    // Packs the inputs into separate bits: the flag in bit 0, the letter from bit 1, the weekday
    // from bit 10, the shift from bit 14 and the minutes from bit 24. The range tests above
    // guarantee the fit, as 999 needs 10 bits and a negative p_iMins would spill over the rest.
    const quint64 clave = (quint64(p_iMins) << 24) | (quint64(k) << 14) | (quint64(dia) << 10) |
                          (quint64(quint8(RutinasAsistencia::Letra(m_par.HEXT_CFG))) << 1) | (tomarHorasTurno ? 1 : 0);
    if (m_cargado) {
        if (const auto it = m_horasProgramadas.find(clave); it != m_horasProgramadas.end()) {
            // Left as the working out leaves it: on the shift, with its scheduled times.
            Localizar(k);
            m_E = getHora(dia, 1), m_S = getHora(dia, 2), m_CS = getHora(dia, 3), m_CE = getHora(dia, 4);
            return it->second;
        }
    }
    const double horas = horasDelDia(k, dia, modo, pE1, pS1, pE2, pS2, permiso, calcTotales, tomarHorasTurno, p_iMins, nullptr,
                                     fecha, trab, tomarEntAnt, paraHE, nullptr);
    // The flag is tested again because working out the hours may itself have loaded the catalogue,
    // and a failed load must not leave hours of a blank shift in the cache.
    if (m_cargado) m_horasProgramadas.emplace(clave, horas);
    return horas;
}

// With modo 0 the schedule plays the part of the punches; otherwise the stored punches are used.
// Missing punches are filled in where the settings allow, entry and exit are moved to the
// schedule, and the meal and lateness are taken off the gross time. The result is capped at the
// scheduled hours unless calcTotales is set.
double cHorario::horasDelDia(int k, int dia, int modo, int pE1, int pS1, int pE2, int pS2, int permiso, bool calcTotales,
                             bool tomarHorasTurno, int p_iMins, bool* p_bDiaIncompleto, const QDate&, long, bool tomarEntAnt,
                             bool paraHE, double* sinTotales)
{
    // sinTotales (asked with the totals' flag): the same day without it, when it works out alike up
    // to the scheduled hours' cap; NaN when it does not.
    if (sinTotales) *sinTotales = qQNaN();
    bool comun = sinTotales != nullptr;
    if (k == 0) return 0;
    const bool trabajadas = modo != 0;
    const bool comida = !esHorarioCorrido(k, dia);
    // The flag works both ways: the caller sets it to true to ask for the check, and it comes back
    // true only if the day proves incomplete.
    if (p_bDiaIncompleto && *p_bDiaIncompleto) {
        *p_bDiaIncompleto = false;
        if (trabajadas && comida && (pE1 == 0 || pS2 == 0 || pS1 == 0 || pE2 == 0)) *p_bDiaIncompleto = true;
    }
    bool rC = RutinasAsistencia::Letra(m_par.DIAS_CFG) == 'C';
    const char inc = RutinasAsistencia::Letra(m_par.DIAS_INCOM);
    bool rP = inc == 'P';
    bool rS = !rP && inc == 'S';
    Localizar(k);
    const Turno& t = actual();
    const char opc = RutinasAsistencia::Letra(t.opcDias); // stored trimmed
    // The shift's own letter is combined with the general settings: P and S only switch an option
    // on, and E only switches rC off.
    if (opc == 'P') rP = true;
    else if (opc == 'S') rS = true;
    else if (opc == 'E') rC = false;
    const char hext = RutinasAsistencia::Letra(m_par.HEXT_CFG);

    const int E = getHora(dia, 1), S = getHora(dia, 2), CS = getHora(dia, 3), CE = getHora(dia, 4);
    int ent = 0, sal = 0, cs = 0, ce = 0;
    bool hEnt = false, hSal = false, hCs = false, hCe = false;
    if (!trabajadas) {
        ent = E, sal = S, cs = CS, ce = CE;
        hEnt = E != 0 || S != 0;
        hSal = hEnt;
        hCs = comida;
        hCe = comida;
    } else {
        // Under rP a day with some punch but no entry is taken as started on time; under rS,
        // further down, a day without an entry is worth 0 hours.
        if (rP && (pE1 + pS1 + pE2 + pS2) > 0 && pE1 == 0) {
            ent = E;
            hEnt = true;
        }
        if (pE1 != 0) ent = segDe(pE1), hEnt = true;
        if (pS1 != 0) cs = segDe(pS1), hCs = true;
        if (pE2 != 0) ce = segDe(pE2), hCe = true;
        if (pS2 != 0) sal = segDe(pS2), hSal = true;
        if (rS && pE1 == 0) return 0;
        int mE1 = 0, mE2 = 0, mS1 = 0, mS2 = 0;
        if (m_permisos.Buscar(permiso)) {
            mE1 = m_permisos.Per_MinE1, mE2 = m_permisos.Per_MinE2, mS1 = m_permisos.Per_MinS1, mS2 = m_permisos.Per_MinS2;
        }
        if (hEnt) ent -= mE1 * 60;
        if (hCs) cs += mS1 * 60;
        if (hCe) ce -= mE2 * 60;
        if (hSal) sal += mS2 * 60;
        if (hEnt != hSal && (rP || rS)) {
            if (comida) {
                if (!hEnt) ent = E, hEnt = true;
                if (!hSal) sal = S, hSal = true;
                if (!hCs) cs = CS, hCs = true;
                if (!hCe) ce = CE, hCe = true;
            } else {
                if (!hEnt && !rS) ent = E, hEnt = true;
                if (!hSal) sal = S, hSal = true;
            }
        }
        if (hEnt && !tomarEntAnt) {
            // An early entry earns nothing here. The second test catches shifts that start just
            // after midnight: with entry due at 00:30, a punch at 23:50 is more than 20 hours
            // later on the clock, so it is read as early.
            if ((hext == 'S' || hext == 'E') && (ent < E || ent > E + 20 * 3600)) ent = E;
            if (rC && !calcTotales) ent = E;
            // Without totals the entry would have been moved to the schedule, so the two results
            // differ and one pass cannot serve both.
            if (rC && ent != E) comun = false;
        }
        // horaQueCruzaDia picks its code from these members, so they must hold the adjusted
        // punches before the call.
        m_E = ent, m_S = sal, m_CS = cs, m_CE = ce;
        if (hSal) {
            const int cruce = horaQueCruzaDia(k, dia);
            Localizar(k);
            // Both exits are put on one time line before comparing: on a shift from 22:00 to
            // 06:00, an exit at 06:10 becomes 30:10 against 30:00 and is seen as 10 minutes late,
            // not as many hours early.
            const int salCal = (hEnt && sal < ent) ? sal + kDia : sal;
            const int sCal = cruce != 0 ? S + kDia : S;
            if (rC && salCal < sCal) {
                sal = S;
                if (p_bDiaIncompleto) *p_bDiaIncompleto = true;
            } else if (hext == 'S' && !calcTotales && salCal > sCal) {
                sal = S;
            } else if (hext == 'S' && salCal > sCal && sal != S) {
                comun = false;
            }
        }
    }
    m_E = ent, m_S = sal, m_CS = cs, m_CE = ce;

    int bruto = 0;
    if (hEnt && hSal) {
        int s = sal;
        // a shift that ends next day (24-hour duty) takes the exit on the next morning even when it is
        // later than the entry's clock time
        if (s < ent || (!comida && t.salidaNextDay)) s += kDia;
        bruto = minutos(ent, s);
    }
    int mComida = 0;
    if (comida) {
        if (trabajadas && m_par.RESTAMIN_COM) {
            // With this setting the meal is a fixed deduction whatever the punches say: 45 minutes
            // when both meal punches are missing, 90 otherwise.
            mComida = (pS1 == 0 && pE2 == 0) ? 45 : 90;
        } else if (hCs && hCe) {
            int r = ce < cs ? ce + kDia : ce;
            mComida = minutos(cs, r);
            // A short meal does not add worked time under S, as at least the scheduled meal is
            // deducted. A meal above 240 minutes is then discarded as 0, and p_iMins, when given,
            // replaces the scheduled meal after that test.
            if (hext == 'S') mComida = std::max(mComida, minutos(CS, CE < CS ? CE + kDia : CE));
            if (mComida > 240) mComida = 0;
            if (!trabajadas && p_iMins > 0) mComida = p_iMins;
        }
    }
    int neto = bruto;
    if (comida) {
        const double hxd = t.horasxDia[size_t(std::clamp(dia, 1, 7) - 1)];
        // Lateness is deducted only when the gross time exceeds the shift's hours for that
        // weekday. The permit is passed as 0 because its minutes are already in the times. The
        // double modulo handles times that the permit moved before midnight: -1200 seconds becomes
        // 85200, which is 23:40.
        if (trabajadas && bruto > hxd * 60) {
            const auto hhmm = [](int seg, bool hay) { return hay ? (seg / 3600) * 100 + (seg % 3600) / 60 : 0; };
            const int tardeM = minutosTarde(k, dia, hhmm(((ent % kDia) + kDia) % kDia, hEnt),
                                            hhmm(((cs % kDia) + kDia) % kDia, hCs), hhmm(((ce % kDia) + kDia) % kDia, hCe),
                                            hhmm(((sal % kDia) + kDia) % kDia, hSal), 0, paraHE);
            Localizar(k);
            neto = bruto - mComida - tardeM;
        } else {
            neto = bruto - mComida;
            if (trabajadas && m_par.swEmpresa == Insta::kEdicion99) {
                neto -= minutosTarde(k, dia, pE1 / 10, 0, pE2 / 10, 0, 0, false);
                Localizar(k);
            }
        }
    }
    const double pago = t.horasPago[size_t(std::clamp(dia, 1, 7) - 1)];
    // Paid hours set on the shift replace everything worked out above, for a schedule as well as
    // for punches, and are rounded to the whole minute.
    if (tomarHorasTurno && pago > 0) return std::round(pago * 60) / 60.0;
    double horas = neto / 60.0;
    if (!trabajadas) return horas;
    if (horas < 0) horas = 0; // a day with meal punches but no entry or exit worked nothing
    // This inner call uses modo 0, which returns before reaching this line, so it goes one level
    // deep and is usually answered from the cache.
    const double prog = std::round(getHorasXDia(k, dia, 0, 0, 0, 0, 0, 0, false, false, p_iMins) * 60) / 60.0;
    const auto tope = [&](double h) {
        // With 8 scheduled hours, 9.25 worked gives 8. Under rC, 6.5 worked also gives 8, provided
        // the day has both an entry and an exit.
        if (h > prog && prog > 0) return prog;
        if (h <= prog && rC && prog > 0 && ent > 0 && sal > 0) return prog;
        return h;
    };
    if (comun && calcTotales) *sinTotales = tope(horas);
    return calcTotales ? horas : tope(horas);
}

cHorario::HorasDia cHorario::horasTrabajadas(int k, int dia, int e1, int s1, int e2, int s2, int permiso)
{
    HorasDia h;
    h.turno = k, h.dia = dia, h.checadas = {e1, s1, e2, s2};
    double sinTotales = qQNaN();
    // Gets the uncapped hours and, where possible, the capped ones in the same pass; a NaN means
    // the second pass is needed. The shift, weekday and punches are stored with the result so that
    // CalculaHorasExtras can tell whether it belongs to the day it is working on.
    h.totales = horasDelDia(k, dia, -1, e1, s1, e2, s2, permiso, true, false, 0, nullptr, QDate(), 0, false, false, &sinTotales);
    // Worked out alike, both calls leave the shift and its times as the second one would.
    h.pagadas = std::isnan(sinTotales) ? horasDelDia(k, dia, -1, e1, s1, e2, s2, permiso, false, false, 0, nullptr, QDate(), 0,
                                                     false, false, nullptr)
                                       : sinTotales;
    // An overtime evaluation of the same punches takes them without a permit and, with the second
    // recovery base, as overtime lateness.
    h.paraExtras = !m_permisos.Buscar(permiso) && m_par.IPBASERET != 2;
    return h;
}

bool cHorario::DiaCompleto(int k, int dia, int modo, int pE1, int pS1, int pE2, int pS2, int permiso, bool calcTotales,
                           bool tomarHorasTurno, int p_iMins, int contadorRetardos, const QDate& fecha, long trab)
{
    if (k == 0) return false;
    Localizar(k);
    const Turno t = actual();
    int fuera = 0;
    // Audit movements from a minute after the entry to a minute before the exit are paired as
    // leaving and returning: 11:00 and 11:20 add 20 minutes to fuera. An unpaired one makes the
    // day incomplete, as does a failed query.
    if (t.incompletoConInvalidas && t.minComida > 0 && pE1 != 0 && pS2 != 0) {
        const QDateTime base = fecha.startOfDay();
        const QString sql = QStringLiteral("Select * from [movimientos auditoria] where aud_empcve=") + QString::number(trab)
                            + QStringLiteral(" and aud_fechaproc=") + Sql::sqlDate(fecha)
                            + QStringLiteral(" AND (AUD_TIPOMOV<11 or AUD_TIPOMOV>14)  and (AUD_FECHA between ")
                            + Sql::sqlDateTime(base.addSecs(segDe(pE1) + 60)) + QStringLiteral(" AND  ")
                            + Sql::sqlDateTime(base.addSecs(segDe(pS2) - 60)) + QStringLiteral(") ORDER BY AUD_FECHA");
        nRecordset rs = kv::sql::abrir(sql, {}, {kModHorario, QStringLiteral("DiaCompleto")});
        if (!rs.ok()) return false;
        QDateTime abierto;
        for (; !rs.eof(); rs.moveNext()) {
            const QDateTime f = rs.toDateTime(QStringLiteral("Aud_Fecha"));
            if (f.date() != fecha) continue;
            if (!abierto.isValid()) {
                abierto = f;
            } else {
                fuera += minutos(abierto.time().msecsSinceStartOfDay() / 1000, f.time().msecsSinceStartOfDay() / 1000);
                abierto = QDateTime();
            }
        }
        if (abierto.isValid()) return false;
    }
    const bool trabajadas = modo != 0;
    const bool comida = !esHorarioCorrido(k, dia);
    Localizar(k);
    const char hext = RutinasAsistencia::Letra(m_par.HEXT_CFG);
    const int E = getHora(dia, 1), S = getHora(dia, 2), CS = getHora(dia, 3), CE = getHora(dia, 4);
    int ent = E, sal = S, cs = CS, ce = CE;
    bool hEnt = true, hSal = true, hCs = comida, hCe = comida;
    if (trabajadas) {
        hEnt = pE1 != 0, hSal = pS2 != 0, hCs = pS1 != 0, hCe = pE2 != 0;
        ent = segDe(pE1), sal = segDe(pS2), cs = segDe(pS1), ce = segDe(pE2);
        if (m_permisos.Buscar(permiso)) {
            if (hEnt) ent -= m_permisos.Per_MinE1 * 60;
            if (hCs) cs += m_permisos.Per_MinS1 * 60;
            if (hCe) ce -= m_permisos.Per_MinE2 * 60;
            if (hSal) sal += m_permisos.Per_MinS2 * 60;
        }
        if (hEnt && (hext == 'S' || hext == 'E') && (ent < E || ent > E + 20 * 3600)) ent = E;
        if (hSal && hext == 'S' && !calcTotales) {
            m_E = ent, m_S = sal, m_CS = cs, m_CE = ce;
            const int cruce = horaQueCruzaDia(k, dia);
            Localizar(k);
            const int salCal = (hEnt && sal < ent) ? sal + kDia : sal;
            const int sCal = cruce != 0 ? S + kDia : S;
            if (salCal > sCal) sal = S;
        }
    }
    m_E = ent, m_S = sal, m_CS = cs, m_CE = ce;
    int bruto = 0;
    if (hEnt && hSal) bruto = minutos(ent, sal < ent ? sal + kDia : sal);
    int mComida = 0;
    if (comida) {
        // The allowed meal is the shift's fixed length if it has one, otherwise its scheduled
        // span, carried past midnight when needed.
        const int permitido = t.minComida > 0 ? t.minComida : minutos(CS, CE < CS ? CE + kDia : CE);
        if (hCs && hCe) {
            mComida = minutos(cs, ce < cs ? ce + kDia : ce);
            if (hext == 'S') mComida = std::max(mComida, permitido);
            if (mComida > 180) mComida = 0;
            if (!trabajadas && p_iMins > 0) mComida = p_iMins;
        } else if (t.ignoraComida) {
            // When a meal punch is missing, the allowed meal is deducted only on shifts with
            // ignoraComida. With both punches the real span is used, but one above 180 minutes
            // counts as 0; horasDelDia places that limit at 240.
            bruto -= permitido;
        }
        // On these shifts the time outside is taken from the pairs in fuera, so no meal is
        // deducted as well.
        if (t.minComida > 0 && t.incompletoConInvalidas) mComida = 0;
    }
    int neto = bruto - mComida;
    const double hxd = t.horasxDia[size_t(std::clamp(dia, 1, 7) - 1)];
    if (trabajadas && bruto > hxd * 60) {
        int base = 0, mins = 0, porDia = 0, cont = 0, temprano = 0;
        bool doble = false;
        int tipos[2] = {0, 0};
        const auto hhmm = [](int seg, bool hay) { return hay ? (seg / 3600) * 100 + (seg % 3600) / 60 : 0; };
        ValidaRetardo(hhmm(segDe(pE1), pE1 != 0), hhmm(segDe(pE2), pE2 != 0), dia, k, base, hhmm(segDe(pS1), pS1 != 0),
                      hhmm(segDe(pS2), pS2 != 0), false, mins, 0, 0, QDate(), doble, porDia, nullptr, cont, 0, temprano, false,
                      tipos);
        Localizar(k);
        const int latE = tipos[0], latC = tipos[1];
        // ValidaRetardo ran with its counter at 0, so the uses already spent are checked here
        // against the caller's count. The lateness is forgiven only when the entry was late and
        // the meal return was not.
        if (latE > 0 && latC == 0 && t.tol2Minutos >= 1 && t.tol2Minutos >= latE && contadorRetardos < t.tol2Veces) mins = 0;
        neto = bruto - mins - mComida;
    }
    const double pago = t.horasPago[size_t(std::clamp(dia, 1, 7) - 1)];
    if (tomarHorasTurno && pago > 0) return true;
    if (!trabajadas) return false;
    const int mins = (pS1 != 0 && pE2 != 0) || t.minComida > 0 ? t.minComida : p_iMins;
    const int programados = int(std::lround(getHorasXDia(k, dia, 0, 0, 0, 0, 0, 0, false, false, mins) * 60));
    // The tolerance is added to the net time: with 480 scheduled minutes and a tolerance of 10,
    // 472 net minutes make a complete day, but not if another 5 were spent outside.
    return neto + t.tolerancia - fuera >= programados;
}

// Returns true only for a late entry or meal return. An early exit fills the message and still
// returns false, so callers must look at the message too.
bool cHorario::getExepcion(const QDateTime& p_dtHora, int p_iDia, int slot, QString& p_sMsg, int k,
                           const QDate& p_dtProcess, int& p_iMinutosTarde)
{
    Localizar(k);
    const int tol = (slot == 1 || slot == 4) ? actual().tolerancia : 0;
    bool f = false;
    const int prog = ObtenerHorario(p_iDia, k, slot, f);
    const QDateTime programado = p_dtProcess.startOfDay().addSecs(prog);
    const int hora = p_dtHora.time().msecsSinceStartOfDay() / 1000;
    if (slot == 1 || slot == 4) {
        if (p_dtHora <= programado) return false;
        // With entry at 08:00 and a tolerance of 10, 08:15 gets this message and sets
        // p_iMinutosTarde to 15. A punch at 08:05 also returns true, with the milder message, but
        // leaves p_iMinutosTarde as it came.
        if (p_dtHora > programado.addSecs(qint64(tol) * 60)) {
            const int m = minutos(prog, hora);
            if (m <= 0) return false;
            p_iMinutosTarde = std::min(m, 32000);
            QString s = QStringLiteral("La entrada se registró fuera del rango permitido, con retardo de ");
            const int h = m / 60, r = m % 60;
            if (h >= 1) s += QString::number(h) + QStringLiteral(" hora") + (h == 1 ? QStringLiteral(" ") : QStringLiteral("s "));
            if (r > 0) s += QString::number(r) + QStringLiteral(" minuto") + (r > 1 ? QStringLiteral("s") : QString());
            p_sMsg = s;
            return true;
        }
        const int m = minutos(prog, hora);
        if (m >= 1) {
            p_sMsg = QStringLiteral("La entrada se registró con retardo de ") + QString::number(m) + QStringLiteral(" minuto")
                     + (m > 1 ? QStringLiteral("s") : QString());
            return true;
        }
        return false;
    }
    if ((slot == 2 || slot == 3) && p_dtHora < programado) {
        p_sMsg = QStringLiteral("La salida se registró ") + QString::number(minutos(hora, prog))
                 + QStringLiteral(" minutos antes de la hora de salida");
    }
    return false;
}

int cHorario::ComidaDelTutno(int k, int dia)
{
    Localizar(k);
    const double h = getHorasXDia(k, dia, 0, 0, 0, 0, 0, 0, false, true, actual().minComida);
    Localizar(k);
    // The meal is chosen by the middle of the shift: entry 22:00 plus half of 8 hours is 26:00,
    // which the modulo brings to 02:00.
    const int medio = ((getHora(dia, 1) + int(std::lround(h * 3600 / 2))) % kDia + kDia) % kDia;
    const int v[3][2] = {{m_par.DES_INI, m_par.DES_FIN}, {m_par.COM_INI, m_par.COM_FIN}, {m_par.CEN_INI, m_par.CEN_FIN}};
    for (int i = 0; i < 3; ++i) {
        const int a = hhmmSeg(v[i][0]), b = hhmmSeg(v[i][1]);
        // A window whose start is later than its end runs over midnight, so being on either side
        // is enough. The first window that matches wins, and 1 is returned when none does.
        const bool dentro = a > b ? (medio >= a || medio <= b) : (medio >= a && medio <= b);
        if (dentro) return i + 1;
    }
    return 1;
}

// Overtime is measured in one of two ways: minutes past the scheduled exit, or hours worked beyond
// the scheduled ones. Minutes of early entry are worked out apart and added at the end. A day
// without an entry has none.
double cHorario::CalculaHorasExtras(int k, int dia, int pE1, int pS1, int pE2, int pS2, bool validar,
                                    const QDate& fecha, int consideraEntAnt, int topeAnt, int* minutosEntAnt, long emp,
                                    bool modificado, const HorasDia* horas)
{
    if (pE1 == 0) return 0;
    const int ed = m_par.swEmpresa;
    const bool porSalida = RutinasAsistencia::Letra(m_par.HEXT_CFG) == 'S'
                           || (ed == Insta::kEdicion31 && k != 30 && k != 31 && k != 32);
    Localizar(k);
    const Turno& t = actual();
    m_E = getHora(dia, 1), m_S = getHora(dia, 2), m_CS = getHora(dia, 3), m_CE = getHora(dia, 4);
    const int E = m_E;
    int anticipo = 0;
    if (consideraEntAnt == 1) {
        const int ent = segDe(pE1);
        if (E != 0 && ent < E) anticipo = minutos(ent, E);
        else if (E == 0 && minutos(0, ent) > 1000) anticipo = minutos(ent, kDia);
        if (validar && anticipo < 0) anticipo = 0;
        if (topeAnt > 0 && anticipo > topeAnt) anticipo = topeAnt;
    }
    if (minutosEntAnt) *minutosEntAnt = anticipo;
    int S = m_S;
    const int cruce = horaQueCruzaDia(k, dia);
    Localizar(k);
    // The exit of a shift that crosses midnight is moved to the next day so that it can be
    // compared with the punch, which is moved in the same way when earlier than the entry.
    if (cruce == 1 || cruce == 2 || cruce == 4) S += kDia;
    double extras = 0;
    if (pS2 != 0) {
        int sal = segDe(pS2);
        if (sal < E) sal += kDia;
        // A topeExtras of 1440 makes the shift use worked hours even when overtime goes by exit.
        // By exit, leaving at 20:00 against 18:00 gives 2 hours, while a difference of 12 hours or
        // more gives 0.
        if (porSalida && t.topeExtras != 1440) {
            if (sal > S) {
                const double h = minutos(S, sal) / 60.0;
                extras = h < 12 ? h : 0;
            }
        } else {
            double prog;
            // Edition 31 compares with the paid hours of the date's own weekday, and uses dia only
            // when the date is invalid.
            if (ed == Insta::kEdicion31) prog = t.horasPago[size_t(std::clamp(fecha.isValid() ? fecha.dayOfWeek() : dia, 1, 7) - 1)];
            else prog = getHorasXDia(k, dia, 0, 0, 0, 0, 0, 0, false, false, t.minComida > 0 ? t.minComida : 0);
            // Taken from the day's hours, the shift and its times stay on the schedule, where working
            // them out again would leave them.
            const bool mismas = horas && horas->paraExtras && horas->turno == k && horas->dia == dia &&
                                horas->checadas == std::array<int, 4>{pE1, pS1, pE2, pS2};
            double trab = mismas ? horas->totales
                                 : getHorasXDia(k, dia, -1, pE1, pS1, pE2, pS2, 0, true, false, 0, nullptr, fecha, emp, false,
                                                m_par.IPBASERET == 2);
            if (m_par.HE_PPM && fecha.isValid() && !modificado) {
                QDateTime salida = fecha.startOfDay().addSecs(segDe(pS2));
                if (segDe(pS2) < E) salida = salida.addDays(1);
                trab += getHorasExtrasPPM(fecha, emp, salida);
            }
            extras = std::max(0.0, trab - prog);
        }
    }
    // The minimum applies before the early entry is added: with a minimum of 30, 20 minutes of
    // overtime drop to 0, yet 15 minutes of early entry still return 0.25.
    if (validar && std::lround(extras * 60) < m_par.IPSUMARHE) extras = 0;
    return extras + anticipo / 60.0;
}

// Measures one further stretch of work after the exit, from the first movement at least 5 minutes
// later to the one that follows, or to 23:59:59 if there is none. An exit placed on the next day
// leaves the query range empty and gives 0.
double cHorario::getHorasExtrasPPM(const QDate& fecha, long emp, const QDateTime& salida)
{
    const QDateTime fin = fecha.startOfDay().addSecs(kDia - 1);
    const QString sql = QStringLiteral("select * from [movimientos auditoria] where aud_empcve=") + QString::number(emp)
                        + QStringLiteral(" and aud_fechaproc=") + Sql::sqlDate(fecha) + QStringLiteral(" And Aud_Fecha > ")
                        + Sql::sqlDateTime(salida) + QStringLiteral(" AND Aud_Fecha<=") + Sql::sqlDateTime(fin)
                        + QStringLiteral(" ORDER BY Aud_Fecha");
    nRecordset rs = kv::sql::abrir(sql, {}, {kModHorario, QStringLiteral("getHorasExtrasPPM")});
    if (!rs.ok()) return 0;
    QDateTime inicio, termino;
    const auto minutoDe = [](const QDateTime& d) { return d.toSecsSinceEpoch() / 60; };
    for (; !rs.eof(); rs.moveNext()) {
        const QDateTime f = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        if (!inicio.isValid()) {
            if (minutoDe(f) - minutoDe(salida) < 5) continue;
            inicio = f;
        } else {
            termino = f;
            break;
        }
    }
    if (!inicio.isValid()) return 0;
    if (!termino.isValid()) termino = fin;
    const double x = double(minutoDe(termino) - minutoDe(inicio)) / 60.0;
    // Rounds to two decimals by adding slightly over half a hundredth before cutting: 40 minutes
    // is 0.6667, becomes 0.6717 and is cut to 0.67.
    return std::trunc((x + 0.005003 * (x > 0 ? 1 : (x < 0 ? -1 : 0))) * 100) / 100.0;
}

// Character k - 1 of the mask stands for shift k, and S marks a candidate. Two winners are kept:
// a, whose entry comes soonest after the punch, and b, whose entry passed most recently. On equal
// distances the lower key stays, and 0 means that no marked shift has a schedule that weekday.
int cHorario::turnoMasCercano(const QDateTime& hora, const QString& mascara)
{
    const int t = hora.time().msecsSinceStartOfDay() / 1000;
    const int w = hora.date().dayOfWeek();
    double g = 9999999, f = 9999999;
    int a = 0, b = 0;
    const int n = std::min<int>(int(mascara.size()), 999);
    // From one marked shift to the next (the mask is mostly unmarked).
    for (int k = int(mascara.indexOf(QLatin1Char('S'))) + 1; k >= 1 && k <= n; k = int(mascara.indexOf(QLatin1Char('S'), k)) + 1) {
        bool horario = false;
        const int e = ObtenerHorario(w, k, 1, horario);
        if (!horario) continue;
        if (e == t) {
            a = k;
            g = 0;
            break;
        }
        const int c = minutosReloj(t, e), l = minutosReloj(e, t);
        if (c / 60.0 < g) a = k, g = c / 60.0;
        if (l / 60.0 < f) b = k, f = l / 60.0;
    }
    // Discards an upcoming entry that is further away than ETANTICIP minutes. At 07:40, with
    // shifts at 07:00 and 08:00, the second wins by 20 minutes against 40; with a limit of 15 it
    // is dropped and the 07:00 shift is returned. The small margin absorbs floating-point error at
    // the exact limit.
    if (m_par.ETANTICIP > 0 && g - m_par.ETANTICIP / 60.0 > 0.0001) g = 999999;
    return std::abs(g) > std::abs(f) ? b : a;
}
