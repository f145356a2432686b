/*
 * Supplies the steps the daily reports have in common: their selection boxes, pieces of SQL
 * condition and the preparation of the totals control. Conditions are built as text with "?" marks
 * in cond while the bound values go to valores, so both must grow in the same order. User texts
 * pass the employee filter's check before any SQL is made from them, and a false result means the
 * caller must give up the run. The functions keep no state between calls.
 */
#include "reports/daily/ComunDiarios.h"

#include "controls/nCheck.h"
#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/ctlSeleccion.h"

namespace kv::reports {

Cuentas Cuentas::empresa()
{
    const QString fmto = ConfigEmpresa().CCDP_FMTO;
    Cuentas c;
    // A part of the format that comes back blank still counts as one character, so neither length
    // is ever 0.
    c.cc = qMax(1, int(RutinasAsistencia::GetCuenta(fmto, 1).trimmed().size()));
    c.dep = qMax(1, int(RutinasAsistencia::GetCuenta(fmto, 2).trimmed().size()));
    return c;
}

QString fechaCaja(const QDate& d)
{
    // The database's zero date is a valid QDate, so it is tested apart to show as empty too.
    return d.isValid() && !Sql::isZeroDate(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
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

CajasReporte cajasAusencias()
{
    using namespace cajaAusencias;
    // Turno filters on NTURNONOMI here, while the daily attendance report's box uses NTURNO.
    // Disponible2, Conceptos and Agrupador have numbers in the enum but no box in this list.
    return {{0, Rol::Reporte, "Reporte :"},
            {1, Rol::Titulo, "Nombre :"},
            {Desde, Rol::Desde, "Fecha: del"},
            {Hasta, Rol::Hasta, "al"},
            {Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
            {CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
            {Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {Puesto, Rol::Intervalo, "Puesto :", "NPUESTO_NO"},
            {Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
            {Clase, Rol::Intervalo, "Clase lab:", "NCL"}};
}

bool seleccionTexto(const QString& columna, QString& texto, const QString& caja, const QString& titulo, QString& cond,
                    QVariantList& valores)
{
    // The employee filter only checks and cleans the text: a text column is compared here.
    kv::FiltroEmpleados prueba{QString(), kv::FiltroEmpleados::Derechos()};
    if (!filtrar(prueba, {{columna, &texto, caja}}, titulo)) return false;
    QStringList terminos;
    for (const QString& item : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ab = item.split(QLatin1Char('-'));
        // "10-12,20" gives "(col BETWEEN ? AND ? OR col = ?)" with the values 10, 12 and 20.
        if (ab.size() == 2) {
            terminos << columna + QStringLiteral(" BETWEEN ? AND ?");
            valores << ab[0] << ab[1];
        } else {
            terminos << columna + QStringLiteral(" = ?");
            valores << item;
        }
    }
    // An empty text sets no restriction: cond and valores stay as they came.
    if (terminos.isEmpty()) return true;
    if (!cond.isEmpty()) cond += QStringLiteral(" AND ");
    // The parentheses keep the OR terms together, since AND binds tighter in the joined condition.
    cond += QLatin1Char('(') + terminos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return true;
}

ctlSeleccion* totalesOcultos(QWidget* ventana, const QString& reporte)
{
    // The window is the control's parent and so its owner; callers must not delete it.
    auto* c = new ctlSeleccion(ventana);
    c->setObjectName(QStringLiteral("ctlSeleccion1"));
    c->setREPORTE_NOMBRE(reporte);
    c->hide();
    return c;
}

void marcaExclusiva(nCheck* const* casillas, int indice)
{
    casillas[indice]->setValue(true);
    // Needs at least two boxes in the array; with indice 2 both of them are cleared.
    for (int i = 0; i < 2; ++i)
        if (i != indice) casillas[i]->setValue(false);
}

bool condicionAusencias(SeleccionReporte& s, QString& cond, QVariantList& valores)
{
    if (!s.desde.isValid() || !s.hasta.isValid() || s.desde > s.hasta) {
        avisaPeriodoIncorrecto(s.titulo);
        return false;
    }
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!s.filtrar(filtro, s.titulo)) return false;
    // cond is replaced but valores is appended to: values already in the list must belong to marks
    // that come earlier in the final SQL.
    cond = QStringLiteral("(EM.NNOVALIDAR = ?)");
    valores << 0;
    if (const QString f = filtro.condicion(); !f.isEmpty()) {
        cond += QStringLiteral(" AND ") + f;
        valores << filtro.valores();
    }
    return true;
}

} // namespace kv::reports
