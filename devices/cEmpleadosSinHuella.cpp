/*
 * Finds the employees that a clock does not know and prints them. GetEmpleadosSinHuella downloads
 * the users of the clock in a console row and hands them to the dialog, which leaves its result in
 * a list; Imprimir then prints that list. Reporte does the comparison: it reads the filtered
 * employees from the database and drops those whose number is among the clock's users. The list
 * travels as text rows divided by bars, so Reporte and Imprimir must agree on their layout.
 */
#include "devices/cEmpleadosSinHuella.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "devices/REP_EMPSINHUELLA.h"
#include "devices/cConsolaRelojes.h"

#include <QSet>

namespace kv::devices::EmpleadosSinHuella {

namespace {
const QString kModuloSinHuella = QStringLiteral("REP_EMPSINHUELLA");
} // namespace

QStringList Reporte(const QVector<QString>& usuarios, qint32 cuenta, Filtros& f, bool& ok)
{
    ok = false;
    QStringList out;
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (f.estatus == 1 || f.estatus == 2) filtro.setEstatus(f.estatus == 1 ? kv::FiltroEmpleados::Activos : kv::FiltroEmpleados::Bajas);
    // The pairs point into f, so the loop works on the caller's own texts. The first selection
    // that is refused ends the report before the database is read, with ok still false.
    const std::pair<QString*, const char*> cajas[] = {
        {&f.empleados, "NTRAB"}, {&f.cctos, "NCCTO"},      {&f.deptos, "NDEP"}, {&f.nominas, "NNOMI"},
        {&f.puestos, "NPUESTO_NO"}, {&f.turnos, "NTURNONOMI"}, {&f.clases, "NCL"}};
    for (const auto& [texto, columna] : cajas) {
        if (filtro.seleccion(QString::fromLatin1(columna), *texto)) continue;
        kv::MsgBox(QStringLiteral("Selección inválida: ") + *texto + QStringLiteral(". Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14"),
                   kv::vbExclamation, QStringLiteral("Empleados sin huella"));
        return out;
    }

    const QString sql = QStringLiteral(" SELECT NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO from [Catalogo Empleados] ") + filtro.where()
                        + (f.orden == 2   ? QStringLiteral(" ORDER BY  NNOM")
                           : f.orden == 3 ? QStringLiteral(" ORDER BY  NNOMI, NCCTO, NDEP, NNOM")
                                          : QStringLiteral(" ORDER BY NTRAB"));

    QSet<long> enReloj;
    // Element 0 is unused, so the count runs from 1; the size test guards against a count larger
    // than the array. Users are compared as numbers, so a text of 00000340 matches employee 340.
    for (qint32 i = 1; i <= cuenta && i < usuarios.size(); ++i) enReloj.insert(RutinasAsistencia::lVal(usuarios.at(i)));
    nRecordset rs = kv::sql::abrir(sql, filtro.valores(), {kModuloSinHuella, QStringLiteral("Reporte")});
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext()) {
        const long emp = long(rs.toLong(QStringLiteral("NTRAB")));
        if (enReloj.contains(emp)) continue;
        // Payroll 1, cost centre 5, department 12 and employee 340 give "1 05 12|340|NAME".
        // Imprimir splits on the bars, so the number must stay second and the name third.
        out << QString::number(rs.toLong(QStringLiteral("NNOMI"))) + QLatin1Char(' ')
                   + QString::number(rs.toLong(QStringLiteral("NCCTO"))).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ')
                   + QString::number(rs.toLong(QStringLiteral("NDEP"))).rightJustified(2, QLatin1Char('0')) + QLatin1Char('|')
                   + QString::number(emp) + QLatin1Char('|') + rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    }
    // The order is saved only after the rows have been read, so a refused selection or a failed
    // read leaves the stored one alone.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ORDEN"), QString::number(f.orden));
    ok = true;
    return out;
}

void Imprimir(const QStringList& lista, const QString& reloj)
{
    if (lista.isEmpty()) {
        kv::MsgBox(QStringLiteral("No se encontró información a imprimir."), kv::vbInformation);
        return;
    }
    sPrinter& p = kv::printer();
    p.Empresa(Insta::CIANOM);
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Empleados sin captura de huella en el reloj ") + reloj);
    p.FechaEncabezado(RutinasAsistencia::Date2Str(QDate::currentDate(), 11));
    p.AgregaEncabezado(QStringLiteral("Nomi Cc Dp Empleado  Nombre"));
    for (const QString& t : lista) {
        // A row without a bar marks the report as cancelled and ends the loop. The test also
        // protects partes.at(1) below, which needs at least two parts.
        if (!t.contains(QLatin1Char('|'))) {
            p.setCancelado(true);
            break;
        }
        const QStringList partes = t.split(QLatin1Char('|'));
        p.Imprime(partes.at(0), 12);
        p.ImprimeNumero(partes.at(1).toDouble(), 7, 0);
        p.Imprime(QStringLiteral("  ") + partes.value(2), 0);
        p.SaltoLinea();
    }
    if (lista.size() >= 2 && !p.Cancelado()) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total ") + QString::number(lista.size()) + QStringLiteral(" empleados."), 0);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void GetEmpleadosSinHuella(cConsolaRelojes& consola, int row, QWidget* parent)
{
    QVector<QString> usuarios;
    qint32 cuenta = 0;
    // Column 8 of the row holds the clock kind. When no users are fetched, as with a missing rsi
    // driver, cuenta stays 0 and no employee is left out of the comparison's result.
    switch (consola.TextMatrix(row, 8).toInt()) {
    case 1: cuenta = consola.rsi ? consola.rsi->GetEmpleados(usuarios) : 0; break;
    case 5: cuenta = consola.zk.GetEmpleados(usuarios); break;
    case 8: cuenta = consola.sta2.GetEmpleados(usuarios); break;
    default: break; // kinds without a user download: every employee is listed
    }
    const QString reloj =
        consola.TextMatrix(row, 1) + QStringLiteral(" # ") + consola.TextMatrix(row, 2) + QStringLiteral("/ ") + consola.TextMatrix(row, 3);
    QStringList lista;
    // True from the dialog means there is nothing to print; otherwise lista holds the rows for
    // Imprimir.
    if (REP_EMPSINHUELLA::Doit(usuarios, cuenta, lista, reloj, parent)) return;
    Imprimir(lista, reloj);
}

} // namespace kv::devices::EmpleadosSinHuella
