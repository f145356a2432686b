#include "reports/verification/VerificadorMovimientosPrenomina.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheIncidencias.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "reports/frame/CorteGrupos.h"

#include <QList>
#include <QPair>

namespace kv::reports {

namespace {
const QString kCapModulo = QStringLiteral("REP_CAPMOV");
namespace RA = RutinasAsistencia;

// The periods of [HISTORICO DE PERIODOS] that hold either date, each as its own type, number and year.
bool capPeriodos(const QDate& d1, const QDate& d2, QString& cond, QVariantList& valores)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPTIPO, IPNO, IPYEAR FROM [HISTORICO DE PERIODOS] WHERE (IPFECI <= ? AND IPFECF >= ?) "
                                                  "OR (IPFECI <= ? AND IPFECF >= ?)"),
                                   {Sql::fechaParam(d1), Sql::fechaParam(d1), Sql::fechaParam(d2), Sql::fechaParam(d2)},
                                   {kCapModulo, QStringLiteral("getPeriodos")});
    if (!rs.ok()) return false;
    QStringList partes;
    for (; !rs.eof(); rs.moveNext()) {
        partes << QStringLiteral("(PRE.IPTIPO = ? AND PRE.IPNO = ? AND PRE.IPYEAR = ?)");
        valores << rs.toLong(QStringLiteral("IPTIPO")) << rs.toLong(QStringLiteral("IPNO")) << rs.toLong(QStringLiteral("IPYEAR"));
    }
    // No period holds either date: nothing to list.
    cond = partes.isEmpty() ? QStringLiteral("(1 = 0)") : QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return true;
}

void capVacias(sPrinter& p, int n)
{
    for (int i = 0; i < n; ++i) p.Imprime(QString());
}

// The statement: the movements of the periods holding either date with their employee, the
// employee filter and the movement's own selection, in the chosen order. False when a selection
// box was refused or the periods could not be read.
bool capSentencia(VerificadorMovimientosPrenomina::Opciones& o, QString& sql, QVariantList& valores)
{
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    // The movement's own columns; the user's rights come with the employee filter.
    kv::FiltroEmpleados movimiento(QStringLiteral("PRE"), kv::FiltroEmpleados::Derechos());
    if (!filtrar(movimiento,
                 {{QStringLiteral("DOCUMENTO"), &o.documento, QStringLiteral("Docto")},
                  {QStringLiteral("ACONC"), &o.concepto, QStringLiteral("Concepto")}},
                 o.titulo))
        return false;
    QString cond;
    if (!capPeriodos(o.inicio, o.fin, cond, valores)) return false;
    for (const kv::FiltroEmpleados* f : {&filtro, &movimiento})
        if (!f->condicion().isEmpty()) {
            cond += QStringLiteral(" AND ") + f->condicion();
            valores += f->valores();
        }
    // Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
    const QString orden = o.orden == verif::Alfabetico      ? QStringLiteral(" ORDER BY COALESCE(EM.NNOM, ''), PRE.ATRAB, PRE.AINICIO")
                          : o.orden == verif::Departamental ? QStringLiteral(" ORDER BY COALESCE(EM.NCCTO, 0), COALESCE(EM.NDEP, 0), PRE.ATRAB, PRE.AINICIO")
                                                            : QStringLiteral(" ORDER BY PRE.ATRAB, PRE.AINICIO");
    sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, PRE.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES, "
                         "EM.NDISP1 FROM [MOVIMIENTOS PRENOMINA] AS PRE LEFT JOIN [CATALOGO EMPLEADOS] AS EM "
                         "ON PRE.ATRAB = EM.NTRAB WHERE ")
          + cond + orden;
    return true;
}

// One run of the listing: the concept cache and the units per concept in the order met.
struct capCorrida : verif::CorridaEmpleados {
    const VerificadorMovimientosPrenomina::Opciones& o;
    tCacheIncidencias conceptos;
    QList<QPair<int, double>> totales; // concept and units, in the order met
    int movimientos = 0;

    capCorrida(const VerificadorMovimientosPrenomina::Opciones& op, nRecordset& r) : CorridaEmpleados(op, r), o(op)
    {
        conceptos.Leer();
    }
    QString nombreConcepto(int c) { return conceptos.Buscar(c) ? conceptos.Nombre : QString(); }
    void documento() override;
    void empleado(long e) override;
    void suma(int concepto, double unidades);
    // A movement line: concept, units, date, letter and user; its comment on a line of its own.
    void linea() override;
    // The count and the units per concept, under the concept and description headings.
    void resumen() override;
};

void capCorrida::documento()
{
    p.IniciaReporte();
    p.Titulo(o.titulo + QStringLiteral(" del ") + RA::Date2Str(o.inicio, 12) + QStringLiteral(" al ") + RA::Date2Str(o.fin, 12));
    // Each heading over the values the lines write at their columns (the widths serve no cell here).
    p.AgregaEncabezadoEn(QString::fromUtf8(
                             "Nomi| Cc.| Dp.| CL|Empleado  |N o m b r e                       |Con|Descripción         |  Uni  | F e c h a   |Oficio         |Usuario             "),
                         {1, 5, 11, 16, 20, 31, 66, 70, 91, 98, 113, 129});
    p.AnchosColumnas(QStringLiteral("8,8,8,12,10,38,38,18,7,7,8,11"));
}

void capCorrida::empleado(long e)
{
    verif::finLinea(p);
    if (o.orden != verif::Departamental) grupos();
    p.Imprime(rs.text(QStringLiteral("NDISP1")), 2, 17);
    p.ImprimeNumero(e, 8, 0, false, false, 20);
    p.Imprime(verif::nombreEmpleado(rs), 34, 31);
    ultimo = e;
}

void capCorrida::suma(int concepto, double unidades)
{
    for (auto& t : totales)
        if (t.first == concepto) {
            t.second += unidades;
            return;
        }
    totales.append({concepto, unidades});
}

void capCorrida::linea()
{
    // Further movements of the employee start at the concept's column (empty cells here
    // took the columns after a comment line's and pushed the line to the right edge).
    const int concepto = int(rs.toLong(QStringLiteral("ACONC")));
    const double unidades = rs.toDouble(QStringLiteral("AUNSA"));
    p.ImprimeNumero(concepto, 3, 0, false, false, 66);
    p.Imprime(nombreConcepto(concepto), 20, 70);
    p.ImprimeNumero(unidades, 5, 0, false, false, 91);
    p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("AINICIO")), 14), 14, 99);
    p.Imprime(rs.text(QStringLiteral("DOCTO")), 15, 113);
    p.Imprime(Usuario().USER_NAME(int(rs.toLong(QStringLiteral("AMUSUARIO")))), 20, 129);
    const QString comentario = rs.text(QStringLiteral("COMENTARIO")).trimmed();
    if (!comentario.isEmpty()) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Com: ") + comentario, 50, 99);
    }
    suma(concepto, unidades);
    ++movimientos;
    p.SaltoLinea();
}

void capCorrida::resumen()
{
    verif::finLinea(p);
    capVacias(p, 5);
    p.Imprime(QStringLiteral("Total General : ") + QString::number(movimientos), 30, 30);
    p.SaltoLinea(1);
    p.Imprime(QStringLiteral("Resumen "), 10, 30);
    for (const auto& t : totales) {
        p.ImprimeNumero(t.first, 3, 0, false, false, 66);
        p.Imprime(nombreConcepto(t.first), 20, 70);
        p.ImprimeNumero(t.second, 12, 2, false, true, 87);
        p.SaltoLinea();
    }
}
} // namespace

bool VerificadorMovimientosPrenomina::imprimir(Opciones& o)
{
    m_movimientos = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    QString sql;
    QVariantList valores;
    if (!capSentencia(o, sql, valores)) return false;
    nRecordset rs = kv::sql::abrir(sql, valores, {kCapModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    capCorrida c(o, rs);
    c.corre();
    m_movimientos = c.movimientos;
    return true;
}

} // namespace kv::reports
