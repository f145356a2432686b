/*
 * Prepares in memory the rows of a clock-record editor: one row for each day of a payroll period,
 * with punches, movement, permit time, lateness and overtime. cargarEmpleado must run before
 * Refill, which uses the employee's cost centre, department, position and rest-day setting held in
 * m_emp. Refill fixes the period, lays out the days with their rest days, then passes each stored
 * record to llenaDia, which formats it and asks m_horario for lateness and overtime. The totals
 * are reset by Refill and built up by llenaDia, so the two belong together.
 */
#include "attendance/EditorChecadas.h"
#include "core/Registro.h"

#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cParametrosMotor.h"
#include "engine/clsChecadas.h"

#include <cmath>

namespace editorchk {
// Goes with each query here, paired with a routine name, as the origin of the call.
const QString kMod = QStringLiteral("PRO_CHKMANUAL");
} // namespace editorchk

using namespace RutinasAsistencia;

EditorChecadas::EditorChecadas()
    : m_horario(std::make_unique<cHorario>()), m_cctos(std::make_unique<tbCCtos>()), m_puestos(std::make_unique<tbPuestos>()),
      m_descansos(std::make_unique<tCacheEmpDescansos>()), m_periodos(std::make_unique<tCatPeriodos>()),
      m_auditoria(std::make_unique<cAuditoria>())
{
    // m_cctos receives a plain pointer to the schedule object owned by m_horario; replacing
    // m_horario later would require setting it again.
    m_cctos->setHorario(m_horario.get());
    // The account's part widths follow the company's format ("99 99" when blank).
    QString fmt = cParametrosMotor::actuales().CCDP_FMTO.trimmed();
    if (fmt.isEmpty()) fmt = QStringLiteral("99 99");
    // Only the lengths of the two parts matter: "99 99" gives 2 and 2, "999 99" gives 3 and 2.
    // cuenta() pads to these widths.
    m_ancho1 = int(GetCuenta(fmt, 1).trimmed().size());
    m_ancho2 = int(GetCuenta(fmt, 2).trimmed().size());
}

// Defined here, where the engine headers are included, because unique_ptr needs the complete types
// to delete its objects.
EditorChecadas::~EditorChecadas() = default;

// Drops the previous employee's data before the query, so a failed or empty lookup returns false
// with nothing but the number filled in.
bool EditorChecadas::cargarEmpleado(long ntrab)
{
    m_emp = Empleado{};
    m_emp.ntrab = ntrab;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(ntrab)},
                                   {editorchk::kMod, QStringLiteral("nBarra1_Leer")});
    if (!rs.ok() || rs.eof()) return false;
    m_emp.existe = true;
    m_emp.nomina = int(rs.toLong(QStringLiteral("NNOMI")));
    m_emp.ccto = int(rs.toLong(QStringLiteral("NCCTO")));
    m_emp.depto = int(rs.toLong(QStringLiteral("NDEP")));
    m_emp.puesto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
    m_emp.diasDesc = rs.text(QStringLiteral("NDIASDESC"));
    m_emp.turno = int(rs.toLong(QStringLiteral("NTURNO")));
    m_emp.turno2 = int(rs.toLong(QStringLiteral("NTURNO2")));
    m_emp.turno3 = int(rs.toLong(QStringLiteral("NTURNO3")));
    m_emp.turnoEmpleado = rs.toBool(QStringLiteral("NTURNOEMPLEADO"));
    m_emp.permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
    m_emp.extrasCfg = int(rs.toLong(QStringLiteral("NHEXTRASCFG")));
    m_emp.extrasTope = int(rs.toLong(QStringLiteral("NHEXTRASTOPE")));
    m_emp.vigente = rs.toBool(QStringLiteral("NVIGENTE"));
    // Slashes separate the parts of the stored name; A/B/C becomes A B C for display.
    m_emp.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    m_emp.upo = rs.text(QStringLiteral("NDISP1"));
    m_emp.alta = rs.toDate(QStringLiteral("NEMPFECA"));
    m_emp.baja = rs.toDate(QStringLiteral("NEMPFECB"));
    m_emp.antiguedad = rs.toDate(QStringLiteral("NFECANT"));
    return true;
}

// Stored times carry one extra digit after HHMM, which the division drops: 8305 gives "0830". A
// value from 1 to 9 still means a time was recorded and gives "0000", while 0 means none and gives
// an empty text.
QString EditorChecadas::regresaHora(int v)
{
    const int h = v / 10;
    if (h > 0) return QString::number(h).rightJustified(4, QLatin1Char('0'));
    if (v != 0) return QStringLiteral("0000");
    return QString();
}

// Qt numbers the days from 1 for Monday to 7 for Sunday, hence the minus one. The date must be
// valid, since an invalid one has day 0 and would index before the table.
QString EditorChecadas::diaCorto(const QDate& d)
{
    static const char* const k[] = {"Lu", "Ma", "Mi", "Ju", "Vi", "Sa", "Do"};
    return QString::fromLatin1(k[d.dayOfWeek() - 1]);
}

QString EditorChecadas::textoAntiguedad(const QDate& alta, const QDate& baja, const QDate& hoy)
{
    // Counted from the hire date (the termination date when it is earlier) to the termination
    // date of a terminated employee, else to today.
    const bool conBaja = baja.isValid() && !Sql::isZeroDate(baja);
    // Both an invalid date and the database's zero date count as absent; without a usable start
    // the text is empty.
    QDate s = alta;
    if (conBaja && (!s.isValid() || Sql::isZeroDate(s) || s > baja)) s = baja;
    if (!s.isValid() || Sql::isZeroDate(s)) return QString();
    const QDate r = conBaja && baja > s ? baja : hoy;
    // A hire date still to come gives no text instead of a negative length.
    if (r < s) return QString();
    long y = 0, d = 0;
    int meses = 99; // days since the anniversary, both ends counted
    CalculaAntiguedad(s, r, y, d, meses);
    QString t;
    // Years and remaining days are written with their plurals, as in "Antigüedad 2 años 1 día";
    // the days are left out when they are 0, and below one year only days appear.
    if (y > 0) {
        t = QStringLiteral("Antigüedad ") + QString::number(y) + QStringLiteral(" año") + (y > 1 ? QStringLiteral("s") : QString());
        if (d > 0) t += QStringLiteral(" ") + QString::number(d) + QStringLiteral(" día") + (d > 1 ? QStringLiteral("s") : QString());
    } else if (d > 0) {
        t = QStringLiteral("Antigüedad ") + QString::number(d) + QStringLiteral(" día") + (d > 1 ? QStringLiteral("s") : QString());
    }
    return t;
}

// With widths 2 and 2, cost centre 5 and department 12 give "05 12".
QString EditorChecadas::cuenta(int ccto, int depto) const
{
    return PadCero(ccto, m_ancho1) + QLatin1Char(' ') + PadCero(depto, m_ancho2);
}

namespace editorchk {
// Department 0 asks for the name of the cost centre itself. An unknown key or a failed query gives
// an empty text, and Refill then shows the bare number.
QString nombreCcto(int ccto, int depto)
{
    const QString id = tbCCtos::clave(ccto, depto, cParametrosMotor::actuales().CCDP_FMTO);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ICDNOM FROM [Catalogo Centros de Costos] WHERE CCTO_ID = ?"), {id},
                                   {kMod, QStringLiteral("Refill")});
    if (!rs.ok() || rs.eof()) return QString();
    return rs.text(QStringLiteral("ICDNOM"));
}
} // namespace editorchk

// 1.5 hours become 90 when extrasEnMinutos is on. The cells and the total are converted while they
// are filled, so changing the setting needs another Refill.
double EditorChecadas::extrasMostradas(double horas) const
{
    return FNredo2(extrasEnMinutos ? horas * 60 : horas);
}

// Rebuilds the labels, the days and the totals for the loaded employee. It returns false only when
// the payroll number has no type; a period without dates or a failed record query still returns
// true.
bool EditorChecadas::Refill(long ntrab, int nomina, int anio)
{
    const cParametrosMotor par = cParametrosMotor::actuales();
    // The thousands of the payroll number are its type: 2015 is type 2, and anything below 1000
    // gives 0 and is refused below.
    const int T = int(nomina / 1000);
    m_emp.nomina = nomina;
    m_totRetardos = 0;
    m_totExtras = 0;
    peSinNombre = false;

    const QString cc = PadCero(m_emp.ccto, 3);
    const QString nc = editorchk::nombreCcto(m_emp.ccto, 0);
    lblCtos = nc.isEmpty() ? QStringLiteral("    Ccto.:  ") + cc + QStringLiteral("        ")
                           : QStringLiteral("     Ccto.:  ") + cc + QLatin1Char(' ') + nc;
    const QString nd = editorchk::nombreCcto(m_emp.ccto, m_emp.depto);
    lblDepto = QStringLiteral("Depto.:  ") + PadCero(m_emp.depto, 3) + (nd.isEmpty() ? QStringLiteral("        ") : QLatin1Char(' ') + nd);
    lblNomina = QStringLiteral("Nómina: ") + QString::number(nomina);
    if (Usuario().Permiso(3)) modificarPermitido = Usuario().Acceso(nomina);

    if (T == 0) {
        kv::MsgBox(QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."),
                   kv::vbExclamation);
        m_dias.clear();
        return false;
    }
    if (Usuario().NOMINA_IPNO(T) == 0)
        kv::MsgBox(QStringLiteral("No ha indicado el período actual para las nóminas del tipo '") + NumPer2Str(T).trimmed()
                       + QStringLiteral("'. Menú ") + kv::menu::ruta::IndicacionesPeriodo + QStringLiteral("."),
                   kv::vbExclamation);
    // The period is looked up only when the type changes, so going through employees of one type
    // keeps the same dates and label.
    if (m_tipoCargado != T) {
        int y = anio;
        if (m_periodos->Buscar(T, Usuario().NOMINA_IPNO(T), y)) nlblSemana = m_periodos->IPNOM();
        m_ini = m_periodos->IPFECI();
        m_fin = m_periodos->IPFECF();
        m_tipoCargado = T;
    }
    m_dias.clear();
    if (!m_ini.isValid() || !m_fin.isValid() || m_fin < m_ini) return true;
    // Both ends count: from the 1st to the 15th is 14 days apart and 15 rows.
    const int n = int(m_ini.daysTo(m_fin)) + 1;
    m_dias.resize(size_t(n));

    // Rest days and programmed shifts of the period.
    std::vector<bool> descansos;
    std::vector<int> programados;
    m_descansos->Leer(m_fin, ntrab, true);
    int cuenta = 0, turnoProg = 0;
    bool flotante = false, variable = false;
    m_descansos->Buscar(ntrab, m_ini, m_fin, m_emp.diasDesc, m_emp.ccto, m_emp.depto, descansos, &programados, cuenta, flotante,
                        m_emp.puesto, variable, turnoProg);
    for (int i = 0; i < n; ++i) {
        Dia& d = m_dias[size_t(i)];
        const QDate f = m_ini.addDays(i);
        // The lists from Buscar may be shorter than the period; a day beyond their end is taken as
        // a working day with programmed shift 0.
        d.descanso = i < int(descansos.size()) && descansos[size_t(i)];
        if (par.TURNOENDESC) d[cTurnoP] = i < int(programados.size()) ? programados[size_t(i)] : 0;
        d[cFechaTxt] = diaCorto(f).leftJustified(3, QLatin1Char(' ')) + f.toString(QStringLiteral("dd/MM/yyyy"));
        d[cFecha] = f;
    }

    // The left join keeps records whose user has no entry in the user table; an inner join would
    // drop their days from the editor.
    const QString sql = QStringLiteral("SELECT RM.*, UD.NOMBRE FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [USUARIOS DERECHOS] AS UD "
                                       "ON UD.USUARIO_ID = RM.REG_USUARIO WHERE RM.REG_EMPCVE = ? AND RM.REG_FCH BETWEEN ")
                        + Sql::sqlDate(m_ini) + QStringLiteral(" AND ") + Sql::sqlDate(m_fin) + QStringLiteral(" ORDER BY REG_FCH ASC");
    nRecordset rs = kv::sql::abrir(sql, {qlonglong(ntrab)}, {editorchk::kMod, QStringLiteral("Refill")});
    // The days are already laid out, so a failed query leaves them with dates and rest days but no
    // punches.
    if (!rs.ok()) return true;
    for (; !rs.eof(); rs.moveNext()) {
        // The distance from the first day is the row index, which is why the rows must stay one
        // per calendar day; dates outside the period are skipped.
        const qint64 r = m_ini.daysTo(rs.toDate(QStringLiteral("REG_FCH")));
        if (r < 0 || r >= n) continue;
        llenaDia(m_dias[size_t(r)], rs);
    }
    return true;
}

// Fills one day from its record. It adds to the running totals, so calling it twice for the same
// record would count lateness and overtime twice.
void EditorChecadas::llenaDia(Dia& d, const nRecordset& rs)
{
    const cParametrosMotor par = cParametrosMotor::actuales();
    const auto v = [&rs](const char* c) { return int(rs.toLong(QString::fromLatin1(c))); };
    const QDate f = rs.toDate(QStringLiteral("REG_FCH"));
    const int e1 = v("REG_ENTRADA1"), s1 = v("REG_SALIDA1"), e2 = v("REG_ENTRADA2"), s2 = v("REG_SALIDA2");
    const int ip = v("Reg_IniPer");
    int minPer = v("Reg_MinPer");
    d.conRegistro = true;

    QString mov;
    // The order sets the precedence, as a later flag replaces an earlier one: a day marked both
    // VAC and INC shows INC. The special permit further down overrides them all.
    if (v("REG_ESVAC") == 1) mov = QStringLiteral("VAC");
    if (v("REG_ESPER") == 1) mov = QStringLiteral("PER");
    if (v("REG_ESSAN") == 1) mov = QStringLiteral("SAN");
    if (v("REG_ESINC") == 1) mov = QStringLiteral("INC");
    if (v("REG_ESPAR") == 1) mov = QStringLiteral("FP");
    const int pesp = v("Reg_esPEsp");
    if (pesp == 1) {
        QString com;
        long tipo = 0;
        // A special permit shows up to three letters of its own short name; when none is found the
        // cell shows "PE*" and peSinNombre tells the caller that it happened.
        const QString corto = PermisoNombreCorto(ClaveIncapacidad(m_emp.ntrab, f, com), tipo, false).trimmed();
        if (corto.isEmpty()) {
            mov = QStringLiteral("PE*");
            peSinNombre = true;
        } else {
            mov = corto.left(3);
        }
    }
    d[cEnt1] = regresaHora(e1);
    d[cSal1] = regresaHora(s1);
    d[cEnt2] = regresaHora(e2);
    d[cSal2] = regresaHora(s2);
    d[cDes] = v("REG_COM1");
    d[cCom] = v("REG_COM2");
    d[cCen] = v("REG_COM3");
    const int turno = v("REG_TURNO");
    d[cTurno] = turno;
    d[cIniPer] = regresaHora(ip);
    const int w = f.dayOfWeek();

    // A permit with a start time lasts until the shift's exit, and those minutes are added to the
    // stored ones. From 16:00 to an 18:00 exit is 120 minutes; from 22:00 to 06:00 gives -960, and
    // adding 1440 for the crossing of midnight makes it 480.
    if (ip / 10 > 0) {
        bool hay = false;
        const int salida = m_horario->ObtenerHorario(w, turno, 2, hay);
        const int desde = Int2Seg(ip, 1);
        int m = (salida - desde) / 60;
        if (m < 0) m += 1440;
        minPer += m;
    }
    d[cTiempoPer] = FNredo2(minPer / 60.0);
    // In this edition a vacation falling on a rest day leaves the movement cell blank. It relies
    // on d.descanso, which Refill sets before reading the records.
    if (!(par.swEmpresa == Insta::kEdicion121 && mov == QLatin1String("VAC") && d.descanso)) d[cMov] = mov;

    // The account appears only when the record names its own cost centre.
    if (v("REG_CCTO") > 0) d[cCuenta] = cuenta(v("REG_CCTO"), v("REG_DEPTO"));

    int base = 0, tarde = 0, porDia = 0, tol2 = 0, temprano = 0;
    bool doble = false;
    QString tipos[2];
    // This check takes the punches as plain HHMM, without the extra digit, whereas
    // CalculaHorasExtras below receives them whole.
    const bool esTarde = m_horario->ValidaRetardo(e1 / 10, e2 / 10, w, turno, base, s1 / 10, s2 / 10, true, tarde, m_emp.permiso, m_emp.ntrab, f, doble,
                                                   porDia, tipos, tol2, pesp, temprano, false);
    // The minutes count only when the check reports lateness; otherwise the day adds 0 to the
    // total.
    const int retardo = esTarde ? tarde : 0;
    d[cRetardo] = retardo;
    m_totRetardos += retardo;

    const long usuario = rs.toLong(QStringLiteral("REG_USUARIO"));
    double extras = m_horario->CalculaHorasExtras(turno, w, e1, s1, e2, s2, true, f, m_emp.extrasCfg, m_emp.extrasTope, nullptr,
                                                  m_emp.ntrab, usuario > 0);
    // Under this setting a late day loses its overtime. It must come before the conversion so that
    // neither the cell nor the total includes it.
    if (par.IPBASERET == 2 && retardo > 0) extras = 0;
    const double mostrado = extrasMostradas(extras);
    d[cExtras] = mostrado;
    // The total adds the figures as displayed, so it matches the sum of the cells in either unit.
    m_totExtras += mostrado;

    // A user number above 0 marks a record changed by hand, and only then are the user's name and
    // the modification time shown.
    if (usuario > 0) {
        d[cM] = QStringLiteral("M");
        d[cUsuario] = rs.text(QStringLiteral("NOMBRE"));
        d[cFechaMod] = rs.toDateTime(QStringLiteral("REG_MODIFICADO"));
    }
    // Justification is looked up only for late days; a punctual day is set to false without a
    // query.
    if (retardo > 0) {
        if (par.swEmpresa != Insta::kEdicionZeltamora) d[cRJ] = m_horario->RetardoJustificado(m_emp.ntrab, f);
    } else {
        d[cRJ] = false;
    }
}
