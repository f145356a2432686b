/*
 * Holds one employee's overtime for the current payroll period, one entry per date, lets the
 * caller change it in memory and saves the changed dates together. cargar must succeed first: it
 * reads the employee, leerPeriodo sets the date range and leerDias fills m_dias. The editing
 * methods change an entry and set its marcado flag, and Grabar writes only the marked entries. The
 * position in m_dias is the number of days since m_ini, and every method that takes an index
 * relies on that.
 */
#include "attendance/HorasExtrasEmpleado.h"
#include "core/Registro.h"

#include "attendance/HorasExtrasFecha.h"
#include "attendance/PeriodoSesion.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheUsuarios.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"

namespace {

const QString kModuloHEE = QStringLiteral("PRO_HEXTRASXEMPLEADO");

} // namespace

// Clears the previous employee's days and flags before the query, so a failed load leaves no dates
// to edit. m_empleado stays 0 when the employee is not found or not allowed, and editable and
// detalle then refuse. Later failures (no payroll, no period) also return false, but with the
// employee's data already set. Unsaved changes are lost on each call.
bool HorasExtrasEmpleado::cargar(long empleado)
{
    m_empleado = 0;
    m_dias.clear();
    m_visible = m_vigente = m_bloqueado = m_sinHex = false;
    m_ccto = m_depto = 0;
    m_puesto = 0;
    m_puestoNombre.clear();
    m_alta = m_baja = QDate();
    // The user's filter without the blocked employee: that one is shown, marked, and never saved.
    kv::FiltroEmpleados::Derechos d = kv::FiltroEmpleados::Derechos::sesion();
    d.bloqueado = 0;
    kv::FiltroEmpleados filtro(QString(), d);
    filtro.setEmpleado(empleado);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOMI, NVIGENTE, NCCTO, NDEP, NTURNO, NGRUPOS, NPUESTO_NO, NEMPFECA, NEMPFECB "
                                                  "FROM [CATALOGO EMPLEADOS]")
                                       + filtro.where(),
                                   filtro.valores(), {kModuloHEE, QStringLiteral("Buscar")});
    if (!rs.ok() || rs.eof()) return false;
    m_empleado = empleado;
    m_ccto = int(rs.toLong(QStringLiteral("NCCTO")));
    m_depto = int(rs.toLong(QStringLiteral("NDEP")));
    m_turno = int(rs.toLong(QStringLiteral("NTURNO")));
    m_puesto = long(rs.toLong(QStringLiteral("NPUESTO_NO")));
    // the position's name, read with the employee and not at every repaint of the window
    m_puestoNombre = kv::sql::escalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = ?"), {qlonglong(m_puesto)},
                                      {kModuloHEE, QStringLiteral("Buscar")}, QString())
                         .toString();
    // The zero date in the table stands for "no date" and becomes an invalid QDate.
    for (auto [col, f] : {std::pair<const char*, QDate*>{"NEMPFECA", &m_alta}, {"NEMPFECB", &m_baja}}) {
        const QDate d = rs.toDate(QLatin1String(col));
        *f = Sql::isZeroDate(d) ? QDate() : d;
    }
    m_vigente = rs.toBool(QStringLiteral("NVIGENTE"));
    m_visible = RutinasAsistencia::ValidaCCTOPorUsuario(m_ccto, m_depto);
    m_bloqueado = HorasExtrasFecha::empleadoBloqueado(empleado);
    // Integer division takes the payroll type from the thousands of NNOMI: 2015 gives 2, while
    // anything from 0 to 999 gives 0 and is refused as having no payroll.
    m_tipo = int(rs.toLong(QStringLiteral("NNOMI")) / 1000);
    if (m_tipo == 0) {
        kv::MsgBox(QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."), kv::vbExclamation);
        return false;
    }
    if (!leerPeriodo()) return false;
    leerDias();
    return true;
}

// Finds the user's current period for payroll type m_tipo and keeps its dates and name. If the
// period is not found, the dates are made invalid and cargar stops before reading any day.
bool HorasExtrasEmpleado::leerPeriodo()
{
    const int numero = Usuario().NOMINA_IPNO(m_tipo);
    // Only warns; the search below still decides whether there is a period.
    if (numero == 0)
        kv::MsgBox(QStringLiteral("No ha indicado el período actual para las nóminas del tipo '") + RutinasAsistencia::NumPer2Str(m_tipo)
                       + QStringLiteral("'. Menú ") + kv::menu::ruta::IndicacionesPeriodo + QStringLiteral("."),
                   kv::vbExclamation);
    tCatPeriodos p;
    int anio = 0;
    if (!p.Buscar(m_tipo, numero, anio, true)) {
        m_ini = m_fin = QDate();
        m_nombrePeriodo.clear();
        return false;
    }
    m_ini = p.IPFECI();
    m_fin = p.IPFECF();
    m_nombrePeriodo = p.IPNOM();
    return true;
}

// The current period is moved outside this object, so the employee is loaded again from the start
// to pick up the new dates. This discards marked dates that were not saved.
bool HorasExtrasEmpleado::periodoAnterior()
{
    if (m_tipo <= 0) return false;
    kv::attendance::muevePeriodo(m_tipo, -1);
    return cargar(m_empleado);
}

bool HorasExtrasEmpleado::periodoSiguiente()
{
    if (m_tipo <= 0) return false;
    kv::attendance::muevePeriodo(m_tipo, 1);
    return cargar(m_empleado);
}

// Works in three steps: an empty entry for each date, then the hours already authorised, then the
// hours generated by the punches. The queries only fill existing entries, so dates without a row
// remain in the list with no hours.
void HorasExtrasEmpleado::leerDias()
{
    m_dias.clear();
    if (!m_ini.isValid() || m_fin < m_ini) return;
    // Both ends are included and no date is skipped, which makes the index a plain day difference:
    // in a period starting on the 1st, the 4th is entry 3.
    for (QDate d = m_ini; d <= m_fin; d = d.addDays(1)) {
        Dia dia;
        dia.fecha = d;
        m_dias.append(dia);
    }
    const auto indice = [this](const QDate& d) { return int(m_ini.daysTo(d)); };
    tCacheUsuarios usuarios;
    usuarios.Leer();
    // This edition shows every authorised date. The others test the employee's supervisors or the
    // cost centre and department, depending on TIPOPERMISOS.
    const bool todos = Insta::swEmpresa == Insta::kEdicion31;
    const bool porSupervisor = ConfigEmpresa().TIPOPERMISOS != 0;
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_HESUPCVE, CE.NCCTO, CE.NDEP, CE.NSUP1, CE.NSUP2, "
                       "CE.NSUP3 FROM [REGISTRO MOVIMIENTOS] AS RM INNER JOIN [CATALOGO EMPLEADOS] AS CE ON RM.REG_EMPCVE = CE.NTRAB "
                       "WHERE RM.REG_EMPCVE = ? AND RM.REG_FCH BETWEEN ? AND ? AND RM.REG_HEHORAS > 0 ORDER BY RM.REG_FCH"),
        {qlonglong(m_empleado), m_ini, m_fin}, {kModuloHEE, QStringLiteral("Refill")});
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const bool ve = todos
                        || (porSupervisor ? RutinasAsistencia::ValidaPermisosPorUsuario(rs.toLong(QStringLiteral("NSUP1")), rs.toLong(QStringLiteral("NSUP2")),
                                                                                        rs.toLong(QStringLiteral("NSUP3")))
                                          : RutinasAsistencia::ValidaCCTOPorUsuario(rs.toLong(QStringLiteral("NCCTO")), rs.toLong(QStringLiteral("NDEP"))));
        // A row the user may not see is passed over, and its date keeps no authorised hours.
        if (!ve) continue;
        const int i = indice(rs.toDate(QStringLiteral("REG_FCH")));
        if (i < 0 || i >= m_dias.size()) continue;
        Dia& d = m_dias[i];
        d.horas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
        d.autorizado = d.horas > 0;
        if (usuarios.Buscar(long(rs.toLong(QStringLiteral("REG_HESUPCVE"))))) d.usuario = usuarios.Nombre;
        d.motivo = int(rs.toLong(QStringLiteral("REG_HEMOTIVO")));
        if (d.motivo > 0) d.motivoTexto = RutinasAsistencia::MotivoHE(d.motivo);
    }

    // Generated overtime of each day row of the period.
    const int sinHex = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("GRUPOSINHEX"))));
    const tConfigEmpresa& c = ConfigEmpresa();
    nRecordset dias = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH, RM.REG_HEHORAS, RM.REG_TURNO, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
                       "CE.NHEXTRASCFG, CE.NHEXTRASTOPE, CE.NGRUPOS, CE.NDIASDESC, CE.NCCTO, CE.NDEP, CE.NPUESTO_NO "
                       "FROM [REGISTRO MOVIMIENTOS] AS RM INNER JOIN [CATALOGO EMPLEADOS] AS CE ON RM.REG_EMPCVE = CE.NTRAB INNER JOIN [CATALOGO TURNOS] AS CT ON "
                       "CT.CLAVE = RM.REG_TURNO WHERE RM.REG_EMPCVE = ? AND RM.REG_FCH BETWEEN ? AND ? ORDER BY RM.REG_FCH"),
        {qlonglong(m_empleado), m_ini, m_fin}, {kModuloHEE, QStringLiteral("MostrarTiempoextra")});
    // The shift join leaves out day rows whose shift is not in the catalogue. With no rows left
    // there is nothing to calculate and the rest days are not read.
    if (!dias.ok() || dias.eof()) return;
    cHorario horario;
    tCacheEmpDescansos cache;
    cache.Leer(m_fin, m_empleado, true);
    std::vector<bool> descansos;
    int cuenta = 0, turnoProg = 0;
    bool flotante = false, variable = false;
    // Asked once, with the fields of the first row: the rows all belong to the same employee, so
    // these columns do not change between them. descansos covers m_ini to m_fin, and so shares its
    // index with m_dias.
    cache.Buscar(m_empleado, m_ini, m_fin, dias.text(QStringLiteral("NDIASDESC")), int(dias.toLong(QStringLiteral("NCCTO"))),
                 int(dias.toLong(QStringLiteral("NDEP"))), descansos, nullptr, cuenta, flotante,
                 int(dias.toLong(QStringLiteral("NPUESTO_NO"))), variable, turnoProg);
    // Brings the minimum to hours, the unit of the calculated overtime: a setting of 30 becomes
    // 0.5.
    const double minimo = horario.parametros().IPSUMARHE / 60.0;
    for (; !dias.eof(); dias.moveNext()) {
        // An employee in the group without overtime gets no generated hours, and m_sinHex makes
        // editable refuse any change.
        if (HorasExtrasFecha::excluidoPorGrupo(sinHex, dias.text(QStringLiteral("NGRUPOS")))) {
            m_sinHex = true;
            continue;
        }
        const QDate f = dias.toDate(QStringLiteral("REG_FCH"));
        const int i = indice(f);
        if (i < 0 || i >= m_dias.size()) continue;
        const int w = RutinasAsistencia::DiaSemana(f), turno = int(dias.toLong(QStringLiteral("REG_TURNO")));
        const int e1 = int(dias.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(dias.toLong(QStringLiteral("REG_SALIDA1")));
        const int e2 = int(dias.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(dias.toLong(QStringLiteral("REG_SALIDA2")));
        double h = horario.CalculaHorasExtras(turno, w, e1, s1, e2, s2, false, f, int(dias.toLong(QStringLiteral("NHEXTRASCFG"))),
                                              int(dias.toLong(QStringLiteral("NHEXTRASTOPE"))), nullptr, m_empleado, false);
        const bool descanso = size_t(i) < descansos.size() && descansos[size_t(i)];
        // HEXFINSEM chooses the weekdays that count: 1 is day 6, 2 is day 7 and 3 is either, as
        // numbered by DiaSemana.
        const bool finDeSemana = (c.HEXFINSEM == 1 && w == 6) || (c.HEXFINSEM == 2 && w == 7) || (c.HEXFINSEM == 3 && (w == 6 || w == 7));
        // On such a day, when it is a rest day and its shift is listed in HEXFINSEMTUR, the hours
        // of the day replace the overtime calculated above; they are not added to it.
        if (c.HEXFINSEM > 0 && descanso && HorasExtrasFecha::BuscarOcurrencia(turno, c.HEXFINSEMTUR) && finDeSemana)
            h = horario.getHorasXDia(turno, w, 1, e1, s1, e2, s2, 0, true);
        // Overtime under the minimum is dropped: 0.4 hours against 0.5 leaves the date without
        // generated hours. A date with stored hours shows its figure anyway, so the two can be
        // compared.
        if (h >= minimo || dias.toDouble(QStringLiteral("REG_HEHORAS")) > 0) {
            m_dias[i].conGeneradas = true;
            m_dias[i].generadas = h;
        }
    }
}

// A blocked employee, one outside the user's cost centres or one in the group without overtime can
// never be edited. An employee no longer active can be, but only when PER_CHKBJ is "1".
bool HorasExtrasEmpleado::editable() const
{
    if (m_empleado <= 0 || m_bloqueado || !m_visible || m_sinHex) return false;
    return m_vigente || ConfigEmpresa().PER_CHKBJ.trimmed() == QLatin1String("1");
}

double HorasExtrasEmpleado::total() const
{
    double t = 0;
    for (const Dia& d : m_dias) t += d.horas;
    return t;
}

// Reads the day row again and returns a line of text, empty when there is no employee, no valid
// date or no row.
QString HorasExtrasEmpleado::detalle(const QDate& f) const
{
    if (m_empleado <= 0 || !f.isValid()) return QString();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT RM.REG_TURNO, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
                                                  "CE.NPERCVE, CE.NGRUPOS FROM [REGISTRO MOVIMIENTOS] AS RM INNER JOIN [CATALOGO EMPLEADOS] "
                                                  "AS CE ON RM.REG_EMPCVE = CE.NTRAB WHERE RM.REG_EMPCVE = ? AND RM.REG_FCH = ?"),
                                   {qlonglong(m_empleado), f}, {kModuloHEE, QStringLiteral("mostrarDatos")});
    if (!rs.ok() || rs.eof()) return QString();
    // Any grouper mark means a meal hour the shift's hours still count.
    const double comida = rs.text(QStringLiteral("NGRUPOS")).contains(QLatin1Char('S')) ? 1 : 0;
    const int w = RutinasAsistencia::DiaSemana(f), turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
    const int permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
    const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
    const int e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
    cHorario horario;
    // The same function is called twice: here with the day's punches for the hours worked, and
    // below with zeros for the hours of the shift, less the meal hour. A shift of 9 hours with a
    // grouper mark shows 8.
    const double real = horario.getHorasXDia(turno, w, 1, e1, s1, e2, s2, permiso, false, false, 0, nullptr, f, m_empleado, true, false);
    const double jornada = horario.getHorasXDia(turno, w, 0, 0, 0, 0, 0, permiso) - comida;
    // The first entry and the second exit: a day of one pair shows an empty exit.
    return QStringLiteral("Entrada - Salida:   ") + RutinasAsistencia::IntTime2str(e1) + QStringLiteral(" - ") + RutinasAsistencia::IntTime2str(s2) +
           QStringLiteral("    Hras Jornada - Real :   ") + RutinasAsistencia::FMTNUM(jornada, 2, true, 0) + QStringLiteral(" - ") +
           RutinasAsistencia::FMTNUM(real, 2, true, 0);
}

// Switches a date between no hours and its generated hours. Typed hours do not come back: with 3
// generated and 1 typed, the first call gives 0 and the second gives 3.
void HorasExtrasEmpleado::alternar(int i)
{
    if (i < 0 || i >= m_dias.size()) return;
    Dia& d = m_dias[i];
    // Accepts dates with generated hours, or with stored hours and none generated. The latter can
    // only be cleared; once at 0 they no longer pass this test.
    if (!(d.generadas > 0 || (d.horas > 0 && d.generadas == 0))) return;
    if (d.horas == 0) {
        d.horas = d.generadas;
        d.autorizado = true;
    } else {
        d.horas = 0;
        d.autorizado = false;
    }
    d.marcado = true;
}

// Needs right 3, an editable employee and a date with hours, and then a confirmation whose default
// is Cancel. Unlike the other edits, it saves at once through Grabar.
bool HorasExtrasEmpleado::borrar(int i)
{
    if (i < 0 || i >= m_dias.size() || !Usuario().Permiso(3) || !editable()) return false;
    Dia& d = m_dias[i];
    if (d.horas == 0) return false;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK)
        return false;
    // The day row keeps its reason with 0 hours; the other marked dates are saved with it.
    const Dia antes = d;
    // Only the reason's text is cleared; motivo keeps its number, and Grabar writes it again.
    d.horas = 0;
    d.autorizado = false; // as the date reads back: authorised means hours above 0
    d.usuario.clear();
    d.motivoTexto.clear();
    d.marcado = true;
    if (Grabar()) return true;
    // A refused save (a past date under right 6, ...) leaves the date as it was shown.
    m_dias[i] = antes;
    return false;
}

// Sets each date with generated hours to exactly that figure, also downwards: 3 authorised against
// 2 generated becomes 2. Dates already equal are not marked, and the result tells whether anything
// changed.
bool HorasExtrasEmpleado::todos()
{
    bool alguno = false;
    for (Dia& d : m_dias) {
        if (d.generadas <= 0 || d.generadas == d.horas) continue;
        d.horas = d.generadas;
        d.autorizado = true;
        d.marcado = alguno = true;
    }
    return alguno;
}

// Takes typed hours and a reason for one date. Hours above the generated ones need right 7: with 2
// generated, typing 2.5 is refused without it. False means nothing was changed.
bool HorasExtrasEmpleado::capturar(int i, double horas, int motivo)
{
    if (i < 0 || i >= m_dias.size()) return false;
    Dia& d = m_dias[i];
    if (horas > d.generadas && !Usuario().Permiso(7)) {
        kv::MsgBox(kMsgMasHoras, kv::vbExclamation);
        return false;
    }
    // The same values again count as accepted but leave the date unmarked, so just passing through
    // the cell does not cause a save.
    if (d.horas == horas && d.motivo == motivo) return true;
    d.horas = horas;
    d.motivo = motivo;
    d.motivoTexto = motivo > 0 ? RutinasAsistencia::MotivoHE(motivo) : QString();
    d.usuario = Usuario().NOMBRE;
    d.marcado = true;
    return true;
}

// Rounds the authorised hours, not the generated ones, by the rule of the edition and company.
// Dates not authorised or without generated hours are left alone, and only those whose value
// changes are marked.
bool HorasExtrasEmpleado::redondear(const RedondeoHE::Opciones& o, int edicion, const QString& empresa)
{
    bool alguno = false;
    for (Dia& d : m_dias) {
        if (!d.autorizado || d.generadas <= 0) continue;
        const double a = RedondeoHE::porEdicionEmpleado(d.horas, o, edicion, empresa);
        if (a == d.horas) continue;
        d.horas = a;
        d.marcado = alguno = true;
    }
    return alguno;
}

// Uses the row rounding of RedondeoHE by copying the dates into its rows and copying the result
// back.
bool HorasExtrasEmpleado::redondearTodos(const RedondeoHE::Opciones& o)
{
    QList<RedondeoHE::Renglon> r;
    // One row per date, without skipping any, because the loop below matches rows and dates by
    // index.
    for (const Dia& d : m_dias) r.append({m_empleado, d.autorizado, d.generadas, d.horas, false});
    const bool alguno = RedondeoHE::Redondear(r, o);
    for (int i = 0; i < r.size(); ++i) {
        if (!r[i].horasModificadas) continue;
        m_dias[i].horas = r[i].horas;
        m_dias[i].marcado = true;
    }
    return alguno;
}

// Saves all the marked dates or none, and true with nothing marked means there was nothing to
// write. The checks run over the whole set before the transaction opens, so a refusal writes
// nothing and leaves the marks in place.
bool HorasExtrasEmpleado::Grabar()
{
    QList<int> marcados;
    for (int i = 0; i < m_dias.size(); ++i)
        if (m_dias[i].marcado) marcados << i;
    if (marcados.isEmpty()) return true;
    if (!editable()) {
        kv::MsgBox(kMsgBloqueado, kv::vbExclamation);
        return false;
    }
    const HorasExtrasFecha::Guardas g = HorasExtrasFecha::Guardas::sesion();
    for (int i : marcados) {
        const Dia& d = m_dias[i];
        // A single marked date in the past stops the whole save when the user is under this
        // restriction; today is still allowed.
        if (g.restriccionPasado && d.fecha < QDate::currentDate()) {
            kv::MsgBox(HorasExtrasFecha::kMsgPasada, kv::vbExclamation);
            return false;
        }
    }
    // Right 7 bounds the hours a user types (capturar); a date rounded up by the company's rule
    // (1.75 -> 2) is saved as the per-date window saves it.
    nConnection& cn = kv::cnn();
    if (!cn.beginTrans()) return false;
    const long usuario = Usuario().USER_ID;
    for (int i : marcados) {
        const Dia& d = m_dias[i];
        tSqlMake m(&cn);
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), d.fecha, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(m_empleado));
        m.Add(QStringLiteral("REG_HESUPCVE"), qlonglong(usuario));
        m.Add(QStringLiteral("REG_HEHORAS"), d.horas, true, tSqlMake::Double);
        m.Add(QStringLiteral("REG_HEMOTIVO"), d.motivo);
        m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
        m.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario));
        long n = m.Execute();
        // An update that touches 0 rows means the date has no day row yet, so one is inserted with
        // the same values. A field added to the update must be added to this list as well.
        if (n == 0)
            n = HorasExtrasFecha::insertarDia(d.fecha, m_empleado,
                                              {{QStringLiteral("REG_HESUPCVE"), qlonglong(usuario)},
                                               {QStringLiteral("REG_HEHORAS"), d.horas},
                                               {QStringLiteral("REG_HEMOTIVO"), d.motivo},
                                               {QStringLiteral("REG_MODIFICADO"), QDateTime::currentDateTime()},
                                               {QStringLiteral("REG_USUARIO"), qlonglong(usuario)}});
        // Covers a failed update as well as a failed insert. The rollback takes back the dates
        // already written, and since their marks are still set, the next save tries them again.
        if (n <= 0) {
            cn.rollbackTrans();
            return false;
        }
    }
    cn.commitTrans();
    // Cleared only at the end, after the loop has written every marked date.
    for (int i : marcados) m_dias[i].marcado = false;
    return true;
}
