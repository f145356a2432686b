/*
 * Builds the concept rows of one employee at a time, adds up run totals per concept and rounds
 * overtime. Rows enter through AgregaConcepto, which filters them, strips what the run does not
 * report and may fold them into a stored row; ORDENA_CONCEPTOS then rebuilds the table sorted and
 * merged. empleado() has to run before an employee's first row, because it empties the table and
 * sets the payroll number stamped on new rows. The totals live in a separate table that outlasts
 * the employee.
 */
#include "payroll/prenomina/ConceptosPrenomina.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"

#include <algorithm>
#include <cmath>

namespace kv::payroll {

// Takes the settings once, so later changes to them do not reach a table already built.
// reportaPorDia stays unset here; unless a caller fills it in, dates are kept only by edition or
// when comments are on.
AjustesConceptos AjustesConceptos::leer(const QString& selConceptos, bool agregarComentarios)
{
    AjustesConceptos a;
    a.selConceptos = selConceptos.trimmed();
    a.agregarComentarios = agregarComentarios;
    a.conceptoComedor = int(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("ICCOMEDOR"))));
    a.nominaIndustrial = Insta::NominaIndustrial;
    a.edicion = Insta::swEmpresa;
    return a;
}

void ConceptosPrenomina::AgregaConcepto(int concepto, double unidades, double importe, const QString& serie, double unidadesSec,
                                        int ccto, int depto, const QDate& fecha, bool acumular, bool faltaPerAnt,
                                        bool faltaRetardo, int puesto, int turno, QString comentario, QString comentario2,
                                        const QString& descripcion)
{
    const bool e121 = m_aj.edicion == Insta::kEdicion121;
    // In edition 121 concept 210 enters even when the selection leaves it out.
    if (!(e121 && concepto == 210) && !m_aj.selConceptos.isEmpty() && !Sql::ChecarSeleccion(concepto, m_aj.selConceptos)) return;
    // Comments go before the merge search below, which compares them; otherwise texts nobody asked
    // for would keep rows apart.
    if (!m_aj.agregarComentarios) {
        comentario.clear();
        if (!e121) comentario2.clear();
    }
    QDate dia = fecha;
    const bool conFecha = m_aj.edicion == Insta::kEdicionZeltamora || m_aj.edicion == Insta::kEdicion31 || m_aj.agregarComentarios ||
                          (m_aj.reportaPorDia && m_aj.reportaPorDia(concepto));
    // Without a date, equal rows can merge whatever their day.
    if (!conFecha || Sql::isZeroDate(dia)) dia = QDate();

    if (acumular) {
        // Accumulated concepts above 100 lose cost centre and department, so they add up across
        // both.
        if (concepto > 100) ccto = depto = 0;
        for (ConceptoPrenomina& f : m_filas) {
            if (f.Concepto != concepto || f.Serie != serie || f.Ccto != ccto || f.Comentario != comentario ||
                f.Comentario2 != comentario2 || f.Depto != depto)
                continue;
            // An undated row takes any day; a dated one only the day right after its run. A row
            // from 3 March with Dias 2 covers the 3rd and 4th, so it accepts the 5th and Dias
            // becomes 3.
            if (concepto != m_aj.conceptoComedor && (!f.Fecha.isValid() || (dia.isValid() && f.Fecha.addDays(f.Dias) == dia))) {
                f.Unidades += unidades;
                f.Importe += importe;
                f.UnidadesSec += unidadesSec;
                ++f.Dias;
                f.Turno = turno;
                f.Descripcion = descripcion;
                return;
            }
        }
    }
    if (e121 && unidadesSec == 0 && comentario.trimmed().isEmpty()) {
        comentario = comentario2;
        comentario2.clear();
    }
    ConceptoPrenomina f;
    f.Concepto = concepto;
    f.Unidades = unidades;
    f.Importe = importe;
    f.Serie = serie;
    f.Ccto = ccto;
    f.Depto = depto;
    f.UnidadesSec = unidadesSec;
    f.Fecha = dia;
    f.FaltaPerAnt = faltaPerAnt;
    f.FaltaRetardo = faltaRetardo;
    f.Puesto = puesto;
    f.Turno = turno;
    f.Comentario = std::move(comentario);
    f.Comentario2 = std::move(comentario2);
    f.Descripcion = descripcion;
    f.Nomina = m_nomina;
    m_filas.push_back(std::move(f));
}

// Inserts each row into a vector kept in order, undated rows counting as the zero date. A merged
// row keeps the first arrival's series, comments and Dias.
void ConceptosPrenomina::ORDENA_CONCEPTOS()
{
    std::vector<ConceptoPrenomina> v;
    v.reserve(m_filas.size());
    const auto antes = [](const QDate& a, const QDate& b) { return (a.isValid() ? a : Sql::zeroDate()) > (b.isValid() ? b : Sql::zeroDate()); };
    for (const ConceptoPrenomina& f : m_filas) {
        // Tested before merging, so rows of 8 and -8 units that cancel out still leave a row with
        // zero.
        if (f.Concepto == 0 || (f.Importe == 0 && f.Unidades == 0)) continue;
        if (v.empty() || v.back().Concepto < f.Concepto) {
            v.push_back(f);
            continue;
        }
        bool absorbida = false;
        for (ConceptoPrenomina& k : v) {
            if (k.Concepto == f.Concepto && k.Fecha == f.Fecha && k.FaltaPerAnt == f.FaltaPerAnt &&
                (!m_aj.nominaIndustrial || (k.Ccto == f.Ccto && k.Depto == f.Depto && k.Puesto == f.Puesto))) {
                k.Importe += f.Importe;
                k.Unidades += f.Unidades;
                k.UnidadesSec += f.UnidadesSec;
                absorbida = true;
                break;
            }
        }
        if (absorbida) continue;
        auto pos = v.begin();
        while (pos != v.end() && !(pos->Concepto > f.Concepto || (pos->Concepto == f.Concepto && antes(pos->Fecha, f.Fecha)))) ++pos;
        v.insert(pos, f);
    }
    m_filas = std::move(v);
}

void ConceptosPrenomina::AgregaConcepto(const ConceptoNuevo& c)
{
    AgregaConcepto(c.concepto, c.unidades, c.importe, c.serie, c.unidadesSec, c.ccto, c.depto, c.fecha, c.acumula, false, false,
                   c.puesto, c.turno, c.comentario1, c.comentario2, c.descripcion);
}

// Compares only the stored date: a merged row covering several days answers for its first.
bool ConceptosPrenomina::existe(const QDate& fecha, int concepto) const
{
    for (const ConceptoPrenomina& f : m_filas)
        if (f.Concepto == concepto && f.Fecha == fecha) return true;
    return false;
}

void ConceptosPrenomina::borra(const QDate& fecha, int concepto, const QString& comentario)
{
    for (ConceptoPrenomina& f : m_filas) {
        if (f.Concepto != concepto || f.Fecha != fecha) continue;
        // Blanked in place, not erased; concept 0 makes ORDENA_CONCEPTOS drop the row later.
        f = ConceptoPrenomina {};
        f.Dias = 0;
        f.Comentario = comentario;
    }
}

void TotalesConcepto::AgregaTotales(long empleado, int concepto, double unidades, double importe)
{
    auto it = std::find_if(m_filas.begin(), m_filas.end(), [&](const TotalConcepto& t) { return t.Concepto == concepto; });
    if (it == m_filas.end()) {
        m_filas.push_back({concepto, 0, 0, 0, 0});
        // push_back may have moved the storage, so the iterator is taken again.
        it = m_filas.end() - 1;
    }
    // Counts an employee once per concept only if his rows arrive together, with no other
    // employee's in between.
    if (it->UltimoEmpleado != empleado) {
        ++it->Empleados;
        it->UltimoEmpleado = empleado;
    }
    it->Unidades += unidades;
    it->Importe += importe;
}

double Redondea(double horas, int modo, double limite1, double limite2, int edicion)
{
    const double r = RutinasAsistencia::FNredo2(horas);
    const double entero = std::trunc(r);
    const int centesimos = int(std::lround(std::fabs(r - entero) * 100));
    if (centesimos == 0) return horas; // the text of the value has no decimal point
    // With 2.75 hours, 75 hundredths become 45 minutes; limits 50 and 20 outside mode 1 then give
    // 2.5.
    const double f = edicion == Insta::kEdicion403 ? centesimos : centesimos / 100.0 * 60.0;
    if (modo == 1) {
        if (f >= limite1) return entero + 1;
        if (f <= limite2) return entero;
        return horas;
    }
    if (f >= limite1) return entero + 1;
    if (f >= limite2) return entero + 0.5;
    return entero;
}

double redondeoDostrin(double horas)
{
    double m = horas * 60;
    if (m < 50) m = 0;
    const double h = std::trunc(m / 60);
    double r = std::fmod(std::round(m), 60.0);
    if (r > 15 && r < 45) r = 30;
    else if (r > 45) r = 60;
    else if (r <= 15) r = 0;
    return (h * 60 + r) / 60;
}

} // namespace kv::payroll
