/*
 * Turns the values of a report panel into an employee filter and offers the row tests and lookups
 * used around it. SeleccionReporte::filtrar sets the status, passes the pointers from intervalos()
 * to the free filtrar, which lets the filter rewrite the texts in place, and adds the grouper
 * last. The member checks delegate to free functions, so bodies without a SeleccionReporte get the
 * same results. For day status, GET_MOVTOS must run first, since GeneraDias takes its movements
 * and count.
 */
#include "reports/frame/SeleccionReporte.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tCatPeriodos.h"
#include "core/tUsuarios.h"
#include "payroll/prenomina/MovimientosPrenomina.h"

namespace kv::reports {

// The pointer goes into cajas, so it is good only until that vector changes; an unknown index
// gives nullptr.
const CajaReporte* SeleccionReporte::caja(int indice) const
{
    for (const CajaReporte& c : cajas)
        if (c.indice == indice) return &c;
    return nullptr;
}

// Call it before filtrar or intervalos(), which copy the column name when they run.
void SeleccionReporte::turnoDeNomina(int indice, bool nomina)
{
    for (CajaReporte& c : cajas)
        if (c.indice == indice) c.columna = nomina ? "NTURNONOMI" : "NTURNO";
}

bool pasaEstatus(int estatus, const QVariant& vigente)
{
    // Tested before the conversion, which would read a Null as 0 and so as a leaver.
    if (vigente.isNull() || !vigente.isValid()) return true;
    const bool activo = vigente.toLongLong() != 0;
    if (estatus == Vigentes) return activo;
    if (estatus == Bajas) return !activo;
    return true;
}

bool filtrar(kv::FiltroEmpleados& f, const std::vector<IntervaloFiltro>& intervalos, const QString& titulo)
{
    for (const IntervaloFiltro& i : intervalos) {
        // The text goes in by reference through the pointer, so the boxes before a refused one are
        // already rewritten when this returns false.
        if (!f.seleccion(i.columna, *i.texto, i.caption)) {
            kv::MsgBox(f.error(), kv::vbExclamation, titulo);
            return false;
        }
    }
    return true;
}

void avisaPeriodoIncorrecto(const QString& titulo)
{
    kv::MsgBox(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation, titulo);
}

bool periodoCorrecto(const QDate& desde, const QDate& hasta, const QString& titulo)
{
    // Equal dates pass, so a one-day range is accepted.
    if (!(desde > hasta)) return true;
    avisaPeriodoIncorrecto(titulo);
    return false;
}

bool pasaAdicionales(const QString& datos, int adicional1, int adicional2)
{
    // Padding and cutting to 20 characters gives both codes four characters even on short data.
    // "00120034" holds 12 and 34.
    const QString d = datos.leftJustified(20, QLatin1Char(' '), true);
    const auto codigo = [&d](int desde) { return int(RutinasAsistencia::dval(d.mid(desde, 4))); };
    if (adicional1 > 0 && codigo(0) != adicional1) return false;
    if (adicional2 > 0 && codigo(4) != adicional2) return false;
    return true;
}

void agregaDepartamento(QString& departamentos, const QString& cuenta)
{
    const long cc = RutinasAsistencia::GetCCTO(cuenta), dep = RutinasAsistencia::GetDPTO(cuenta);
    if (cc + dep <= 0) return;
    // A range that holds the department selects it already: the text stays as the user wrote it.
    if (kv::FiltroEmpleados::contiene(departamentos, dep)) return;
    const QString numero = QString::number(dep);
    // Whole items are compared instead of searching the text, where "112" would match 12.
    for (const QString& item : departamentos.split(QLatin1Char(',')))
        if (item.trimmed() == numero) return;
    departamentos = departamentos.trimmed().isEmpty() ? numero : departamentos + QLatin1Char(',') + numero;
}

// Each entry points into this object's textos, so use the result while the object lives and the
// map is not replaced. Reading a box that has no text yet creates an empty one. "Empleado :"
// becomes the caption "Empleado".
std::vector<IntervaloFiltro> SeleccionReporte::intervalos()
{
    std::vector<IntervaloFiltro> v;
    for (const CajaReporte& c : cajas) {
        if (c.rol != Rol::Intervalo || !c.columna) continue;
        QString caption = QString::fromUtf8(c.caption).trimmed();
        while (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
        v.push_back({QString::fromLatin1(c.columna), &textos[c.indice], caption.trimmed()});
    }
    return v;
}

bool SeleccionReporte::filtrar(kv::FiltroEmpleados& f, const QString& tituloMensaje)
{
    f.setEstatus(estatus == Vigentes ? kv::FiltroEmpleados::Activos
                 : estatus == Bajas  ? kv::FiltroEmpleados::Bajas
                                     : kv::FiltroEmpleados::Todos);
    // The qualified name is needed: inside the class, the member filtrar hides the free function.
    if (!kv::reports::filtrar(f, intervalos(), tituloMensaje)) return false;
    f.setAgrupador(agrupador, reglaGrupo);
    return true;
}

bool SeleccionReporte::periodoCorrecto(const QString& tituloMensaje) const
{
    // A missing date passes here, so a body that needs both must check for them itself.
    return !desde.isValid() || !hasta.isValid() || kv::reports::periodoCorrecto(desde, hasta, tituloMensaje);
}

bool SeleccionReporte::adicionalesCoinciden(const QString& datos) const
{
    return pasaAdicionales(datos, adicional1, adicional2);
}

// tipo and numero can be filled while encontrado is still false; test encontrado before using the
// dates.
PeriodoActual periodoActual()
{
    PeriodoActual p;
    p.tipo = RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    if (p.tipo < 1) return p;
    p.numero = Usuario().NOMINA_IPNO(p.tipo);
    tCatPeriodos periodos;
    // Year 0: the payroll type's current year.
    if (!periodos.Buscar(p.tipo, p.numero)) return p;
    p.encontrado = true;
    p.inicio = periodos.IPFECI();
    p.fin = periodos.IPFECF();
    p.nombre = periodos.IPNOM();
    return p;
}

bool opcionGuardada(const QString& clave)
{
    return RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(clave)) == 1;
}

void guardarOpcion(const QString& clave, bool valor)
{
    RutinasAsistencia::RegisterPut(clave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

QString parteEmpaquetada(const QString& texto, int i)
{
    // Empty items are kept by the split, so later positions do not shift: item 2 of "1||3" is "3".
    const QStringList partes = texto.split(QLatin1Char('|'));
    return i >= 0 && i < partes.size() ? partes.at(i).trimmed() : QString();
}

bool GET_MOVTOS(const QString& historia, const QDate& S, const QDate& E, std::vector<kv::payroll::MovimientoIMSS>& movtos,
                int& cuantos)
{
    int enPeriodo = 0;
    kv::payroll::GET_MOVTOS(historia, S, E, movtos, cuantos, enPeriodo);
    // Only the first cuantos entries are tested; the movement already in force at S follows them
    // and would make the answer true for nearly any range.
    for (int i = 0; i < cuantos && i < int(movtos.size()); ++i)
        if (movtos[size_t(i)].fecha <= E) return true;
    return false;
}

std::vector<DiaReporte> GeneraDias(const QDate& S, const QDate& E, const std::vector<kv::payroll::MovimientoIMSS>& movtos,
                                   int cuantos)
{
    // Both ends count: the 1st to the 15th is 14 + 1 = 15 days. An invalid or reversed range gives
    // an empty list.
    const qint64 n = S.isValid() && E.isValid() && E >= S ? S.daysTo(E) + 1 : 0;
    std::vector<kv::payroll::DiaPrenomina> dias(static_cast<size_t>(n));
    kv::payroll::GeneraDias(dias, S, movtos, cuantos);
    std::vector<DiaReporte> r(static_cast<size_t>(n));
    for (size_t i = 0; i < dias.size(); ++i) {
        r[i].fecha = dias[i].Fecha;
        // Any status other than "A" leaves the "B" that DiaReporte starts with.
        if (dias[i].Estatus == QLatin1String("A")) r[i].estatus = QLatin1Char('A');
    }
    return r;
}

} // namespace kv::reports
