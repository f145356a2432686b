/*
 * Loads the period's incidences and partial absences into two lists ordered by employee and hands
 * them out one employee at a time through cursors. CargarIncidencias must come first, since the
 * other methods search only memory. AgregaIncidecias matches each row to its day and its catalogue
 * entry, marks the day, works out units or an amount, and passes them on as concepts and notices.
 * Marks, notices and concepts have separate conditions, so a row can leave a mark without giving a
 * concept.
 */
#include "payroll/prenomina/LectorIncidencias.h"

#include "controls/nConnection.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheIncidencias.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"

namespace kv::payroll {

namespace lectorinc {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
constexpr int kEdicionMinutos = 121;  // partial permits counted in minutes; the run finds the rows
constexpr int kEdicionMarcas = 123;   // every kind leaves its marks on the day
// Here partial permits on free days are measured against the shift's hours instead of 8, and a
// captured value of 0 falls back to the catalogue's value.
constexpr int kEdicionHorasTurno = 403;

// A punch-encoded time as minutes since midnight; 0 when empty.
int minutos(int v) { return v > 0 ? RutinasAsistencia::Int2Seg(v, 1) / 60 : 0; }
} // namespace lectorinc

// For rows of employees 3, 3, 5, 7, asking for 3 gives Primero 0, Cuenta 2 and Siguiente 2; asking
// for 5 then starts at row 2 and leaves Siguiente at 3. An employee without rows gets Primero -1
// and Cuenta 0.
void INCIDENCIAS_FIND_EMPLEADO(CursorEmpleado& c, int filas, const std::function<long(int)>& empleadoDe, long e,
                               bool detenerEnMayor)
{
    // With no rows the cursor is left as it came, so it has to be reset whenever its list is
    // reloaded.
    if (filas <= 0) return;
    // Keeps the look at row Siguiente - 1 inside a list that has become shorter.
    if (c.Siguiente > filas) c.Siguiente = filas;
    // Rows of e may lie behind the resume point (asked again, or out of order): from the top.
    if (c.Siguiente > 0 && empleadoDe(c.Siguiente - 1) >= e) c.Siguiente = 0;
    c.Primero = -1;
    c.Cuenta = 0;
    for (int r = c.Siguiente; r < filas; ++r) {
        const long k = empleadoDe(r);
        if (k == e) {
            if (c.Primero < 0) c.Primero = r;
            ++c.Cuenta;
        } else if (k > e && detenerEnMayor) {
            c.Siguiente = r;
            return;
        }
    }
    // Past the last row: the next employee in order finds nothing more here.
    if (detenerEnMayor && c.Cuenta > 0) c.Siguiente = filas;
}

AjustesIncidencias AjustesIncidencias::leer()
{
    auto& cfg = ConfigEmpresa();
    AjustesIncidencias a;
    a.diasSemana = int(RutinasAsistencia::dval(cfg.VALOR(QStringLiteral("IGEDIAS"))));
    a.permisosEnDescanso = cfg.PER_DESCAN.trimmed() == QLatin1String("1");
    a.edicion = Insta::swEmpresa;
    return a;
}

bool LectorIncidencias::CargarIncidencias(const QDate& ini, const QDate& fin)
{
    m_inc.clear();
    m_par.clear();
    m_cInc = CursorEmpleado {};
    m_cPar = CursorEmpleado {};
    // m_cJus walks the same list as m_cInc, so reading justifications does not move the position
    // that cursorIncidencias exposes.
    m_cJus = CursorEmpleado {};
    const kv::sql::Donde donde(lectorinc::kModulo, QStringLiteral("CargarIncidencias"));
    const QVariantList rango {Sql::fechaParam(ini), Sql::fechaParam(fin)};
    // INC_REG settles the order within a day, which matters because a later row overwrites the
    // day's single set of incidence marks.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_HFIN, INC_HINICIO, INC_VALOR, INC_COMENTARIO, INC_TIEMPO "
                       "FROM [REGISTRO INCIDENCIAS] WHERE INC_FECHA BETWEEN ? AND ? AND INC_CONCVE > 0 "
                       "ORDER BY INC_EMPCVE, INC_FECHA, INC_REG"),
        rango, donde);
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        IncidenciaPeriodo i;
        i.empleado = long(rs.toLong(QStringLiteral("INC_EMPCVE")));
        i.fecha = rs.toDate(QStringLiteral("INC_FECHA"));
        i.clave = int(rs.toLong(QStringLiteral("INC_CONCVE")));
        i.hFin = int(rs.toLong(QStringLiteral("INC_HFIN")));
        i.hInicio = int(rs.toLong(QStringLiteral("INC_HINICIO")));
        i.valor = rs.toDouble(QStringLiteral("INC_VALOR"));
        i.comentario = rs.text(QStringLiteral("INC_COMENTARIO"));
        i.tiempo = rs.toDouble(QStringLiteral("INC_TIEMPO"));
        m_inc.push_back(std::move(i));
    }
    nRecordset rp = kv::sql::abrir(
        QStringLiteral("SELECT Reg_EmpCve, Reg_Fecha, Reg_Dias, Reg_Departamento, Reg_Tipo FROM [REGISTRO FALTAS PARCIALES] "
                       "WHERE Reg_Fecha BETWEEN ? AND ? ORDER BY Reg_EmpCve, Reg_Fecha, Reg_Departamento"),
        rango, donde);
    // The incidences read above stay loaded when this second query fails.
    if (!rp.ok()) return false;
    for (; !rp.eof(); rp.moveNext()) {
        FaltaParcialPeriodo f;
        f.empleado = long(rp.toLong(QStringLiteral("Reg_EmpCve")));
        f.fecha = rp.toDate(QStringLiteral("Reg_Fecha"));
        f.dias = rp.toDouble(QStringLiteral("Reg_Dias"));
        f.departamento = rp.text(QStringLiteral("Reg_Departamento"));
        f.tipo = rp.text(QStringLiteral("Reg_Tipo")).trimmed().toUpper();
        m_par.push_back(f);
    }
    return true;
}

std::vector<FaltaParcialPeriodo> LectorIncidencias::faltasParciales(long e)
{
    INCIDENCIAS_FIND_EMPLEADO(m_cPar, int(m_par.size()), [&](int r) { return m_par[size_t(r)].empleado; }, e);
    // Primero is -1 when nothing was found, so the iterators below may be formed only after this
    // test.
    if (m_cPar.Cuenta < 1) return {};
    return {m_par.begin() + m_cPar.Primero, m_par.begin() + m_cPar.Primero + m_cPar.Cuenta};
}

void LectorIncidencias::AgregaIncidecias(long e, int diasLaborables, int puesto, std::vector<DiaPrenomina>& dias,
                                          const QDate& primerDia, tCacheIncidencias& cache, const AjustesIncidencias& aj,
                                          ConceptosPrenomina& conceptos, AvisosPrenomina& avisos,
                                          const std::function<bool(int, const QDate&, int&, int&)>& bloqueTurno)
{
    using lectorinc::minutos;
    INCIDENCIAS_FIND_EMPLEADO(m_cInc, int(m_inc.size()), [&](int r) { return m_inc[size_t(r)].empleado; }, e);
    // If both values are 0, the seventh-day share further down is set to 0 rather than divided by
    // zero.
    const int diasSemana = aj.diasSemana != 0 ? aj.diasSemana : diasLaborables;
    if (m_cInc.Cuenta < 1) return;
    int modoMensaje = 1;
    for (int r = m_cInc.Primero; r < m_cInc.Primero + m_cInc.Cuenta; ++r) {
        const IncidenciaPeriodo& inc = m_inc[size_t(r)];
        const qint64 idx = primerDia.daysTo(inc.fecha);
        if (idx < 0 || idx >= qint64(dias.size())) continue;
        DiaPrenomina& d = dias[size_t(idx)];
        if (d.Estatus != QLatin1String("A")) continue;
        double unidades = 0, septimo = 0, importe = 0;
        bool omitir = false;

        // A successful search leaves the catalogue entry in cache, and the rest of the pass reads
        // its fields, so no other search may come in between. An unknown number is reported and
        // only that row is skipped.
        if (!cache.Buscar(inc.clave)) {
            RutinasAsistencia::SendErrMsg(QStringLiteral("No se encontró en el catálogo la incidencia número ") +
                                              QString::number(inc.clave) + QStringLiteral(", capturada el ") +
                                              d.Fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al empleado ") +
                                              QString::number(e),
                                          modoMensaje);
            continue;
        }
        int tipo = cache.TIPOMOV;
        // tipo is captured by reference. The calls all come before kind 3 is turned into 2, so the
        // day keeps the catalogue's kind.
        const auto marcas = [&] {
            d.TipoMovIncidencia = tipo;
            d.IncidenciaNumero = inc.clave;
            d.IncidenciaClave = cache.Clave;
            d.IncidenciaComentario = inc.comentario;
        };
        // Set ahead of the payroll filter below, so these marks appear even when the incidence
        // feeds no concept.
        if (tipo == 7) d.OmisionEntrada = true;
        if (tipo == 8) d.OmisionSalida = true;
        if (tipo == 4) d.PermisoDiaConGoce = true;
        if (tipo == 4 || tipo == 5) avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaIncidencia, d.Fecha);
        if (tipo == 7 || tipo == 8) {
            avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaIncidencia, d.Fecha);
            marcas();
        }
        d.IncidenciaCorta = cache.NOMBRECORTO;
        if (aj.edicion == lectorinc::kEdicionMarcas) marcas();
        // An entry with neither a payroll concept nor a count concept ends here with only the
        // marks made so far.
        if (cache.Nomina <= 0 && cache.NVECES <= 0) continue;
        marcas();

        const bool libre = d.EsDescanso || d.EsFestivo;
        if (tipo >= 1 && tipo <= 3) {
            // From here on kind 3 is calculated exactly as kind 2.
            if (tipo == 3) tipo = 2;
            int ini = minutos(inc.hInicio), fin = minutos(inc.hFin);
            bool finDelTurno = false;
            if (ini == 0 && fin == 0) {
                avisos.agregaAviso(10, QString(), d.Fecha);
                omitir = true;
            } else if (ini > 0 && fin == 0 && d.Turno > 0) {
                // Up to the end of the shift's first block, which may cross midnight.
                int e1 = 0, s1 = 0;
                if (bloqueTurno && bloqueTurno(d.Turno, d.Fecha, e1, s1)) {
                    e1 /= 60;
                    s1 /= 60;
                    // For a block from 22:00 to 06:00, e1 is 1320 and s1Abs 1800. A start at 01:00
                    // becomes 1500, lies inside and gives 300 minutes; one at 20:00 becomes 2640
                    // and is left out.
                    const int s1Abs = e1 > s1 ? s1 + 1440 : s1;
                    const int iniAbs = e1 > s1 && ini < e1 ? ini + 1440 : ini;
                    fin = s1;
                    finDelTurno = true;
                    if (iniAbs < e1 || iniAbs > s1Abs) omitir = true;
                } else {
                    omitir = true;
                }
            } else if (ini == 0 && fin > 0) {
                avisos.agregaAviso(10, QString(), d.Fecha);
                omitir = true;
            }
            if (d.EsDescanso) avisos.agregaAviso(11, QStringLiteral("Permiso en día de descanso"), d.Fecha);
            else if (d.EsFestivo) avisos.agregaAviso(11, QStringLiteral("Permiso en día fesrivo"), d.Fecha);
            // Also catches a start without an end on a day that has no shift, which passes the
            // branches above without a notice.
            if (ini == 0 || fin == 0) omitir = true;
            if (!omitir) {
                if (tipo == 1) d.PermisoParcialConGoce = true;
                else d.PermisoParcialSinGoce = true;
                int mins = fin - ini;
                // From 23:00 to 01:00 the difference is -1320, which becomes 120 minutes.
                if (mins < 0) mins += 1440;
                const double horasDia =
                    libre ? (aj.edicion == lectorinc::kEdicionHorasTurno ? d.HorasTurno : 8.0) : d.HorasTurno;
                if (aj.edicion == lectorinc::kEdicionMinutos) {
                    unidades = mins;
                } else {
                    unidades = mins / 60.0;
                    // 120 minutes are 2 hours: 0.25 units on an 8-hour day, or 2 if the entry
                    // counts in hours. A day without hours gives 0 units and notice 18.
                    if (horasDia > 0 && !cache.UNIDADESHORA) unidades /= horasDia;
                    else if (horasDia <= 0) unidades = 0;
                }
                if (horasDia <= 0) avisos.agregaAviso(18, QString(), d.Fecha);
                if (unidades > 1) avisos.agregaAviso(12, QString(), d.Fecha);
                // Spreads the permit over seven days: 0.6 units in a 6-day week become 0.7, so the
                // seventh-day share is 0.1.
                if (cache.CONSEP > 0) septimo = diasSemana != 0 ? unidades * 7 / diasSemana - unidades : 0;
                // A permit whose end came from the shift still gives its concepts but does not add
                // to the day's own totals.
                if (!finDelTurno) {
                    d.UnidadesPermiso += unidades;
                    if (tipo == 2) d.SeptimoPermiso += septimo;
                }
                // Comes after the day's totals, so a permit on a free day shows on the day
                // although it gives no concept.
                if (libre && !aj.permisosEnDescanso) omitir = true;
            }
        } else if (tipo >= 4 && tipo <= 8) {
            unidades = 1;
            // Form 1 takes the captured value as units and form 2 as an amount; any other form
            // counts one unit.
            if (cache.FORMACALC == 1) {
                unidades = inc.valor;
                const double porOmision = RutinasAsistencia::dval(cache.VALOR);
                if (aj.edicion == lectorinc::kEdicionHorasTurno && unidades == 0 && porOmision > 0) unidades = porOmision;
            } else if (cache.FORMACALC == 2) {
                importe = inc.valor;
                unidades = 0;
            }
            d.IncidenciaNumero = cache.Clave;
            avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaIncidencia, d.Fecha);
        }
        if (omitir) continue;
        const auto agrega = [&](int concepto, double u, bool acumular) {
            conceptos.AgregaConcepto(concepto, u, importe, QString(), 0, 0, 0, d.Fecha, acumular, false, false, puesto, d.Turno,
                                     d.IncidenciaComentario, QString(), QString());
        };
        if (septimo != 0) agrega(cache.CONSEP, septimo, true);
        // Kinds outside 1 to 8 arrive with no units and no amount, so they stop here.
        if (unidades == 0 && importe == 0) continue;
        if (cache.Nomina > 0) agrega(int(cache.Nomina), unidades, tipo < 4);
        // Counts occurrences: one unit per incidence, whatever units were worked out above.
        if (cache.NVECES >= 1) agrega(cache.NVECES, 1, true);
    }
}

// Returns copies, so the result stays valid after the list is loaded again.
std::vector<IncidenciaPeriodo> LectorIncidencias::justificaciones(long e)
{
    INCIDENCIAS_FIND_EMPLEADO(m_cJus, int(m_inc.size()), [&](int r) { return m_inc[size_t(r)].empleado; }, e);
    if (m_cJus.Cuenta <= 0) return {};
    return {m_inc.begin() + m_cJus.Primero, m_inc.begin() + m_cJus.Primero + m_cJus.Cuenta};
}

} // namespace kv::payroll
