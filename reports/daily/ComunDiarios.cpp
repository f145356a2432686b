#include "reports/daily/ComunDiarios.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/ctlSeleccion.h"

namespace kv::reports {

Cuentas Cuentas::empresa()
{
    const QString fmto = ConfigEmpresa().CCDP_FMTO;
    Cuentas c;
    c.cc = qMax(1, int(RutinasAsistencia::GetCuenta(fmto, 1).trimmed().size()));
    c.dep = qMax(1, int(RutinasAsistencia::GetCuenta(fmto, 2).trimmed().size()));
    return c;
}

QString fechaCaja(const QDate& d)
{
    return d.isValid() && !Sql::isZeroDate(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool pasaAdicionales(const QString& datos, int adicional1, int adicional2)
{
    const QString d = datos.leftJustified(20, QLatin1Char(' '));
    if (adicional1 > 0 && int(RutinasAsistencia::dval(d.mid(0, 4))) != adicional1) return false;
    if (adicional2 > 0 && int(RutinasAsistencia::dval(d.mid(4, 4))) != adicional2) return false;
    return true;
}

void preparaTotales(ctlSeleccion& sel, bool porNivel)
{
    // "Departamental" is the first sort position only of a control that offers it; the engine
    // totals by level when it is chosen.
    sel.setReporte_OrdenDepartamental(porNivel);
    sel.BeginConfig();
    sel.EndConfig();
    sel.Totales_Incializa();
}

bool condicionAusencias(SeleccionAusencias& s, const QString& titulo, QString& cond, QVariantList& valores)
{
    if (!s.del.isValid() || !s.al.isValid() || s.del > s.al) {
        kv::MsgBox(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation, titulo);
        return false;
    }
    kv::FiltroEmpleados filtro;
    if (s.imprimir == 2) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (s.imprimir == 3) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    filtro.setAgrupador(s.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    if (!filtro.selecciones({{&s.empleado, "NTRAB", "No. de empleado"},
                             {&s.ccto, "NCCTO", "Centro de costo"},
                             {&s.depto, "NDEP", "Departamento"},
                             {&s.nomina, "NNOMI", "Nómina"},
                             {&s.puesto, "NPUESTO_NO", "Puesto"},
                             {&s.turno, "NTURNONOMI", "Turno"},
                             {&s.clase, "NCL", "Clase lab"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation, titulo);
        return false;
    }
    cond = QStringLiteral("(EM.NNOVALIDAR = ?)");
    valores << 0;
    if (const QString f = filtro.condicion(); !f.isEmpty()) {
        cond += QStringLiteral(" AND ") + f;
        valores << filtro.valores();
    }
    return true;
}

} // namespace kv::reports
