#include "devices/cEmpleadosSinHuella.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "devices/REP_EMPSINHUELLA.h"
#include "devices/cConsolaRelojes.h"

#include <QRegularExpression>
#include <QSet>

namespace kv::devices::EmpleadosSinHuella {

namespace {
const QString kModulo = QStringLiteral("REP_EMPSINHUELLA");

// Selection texts reach the SQL text, so they may hold only numbers, ranges and commas.
bool seleccionValida(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9,\\-\\s]*$"));
    return re.match(s).hasMatch();
}
} // namespace

QStringList Reporte(const QVector<QString>& usuarios, qint32 cuenta, Filtros& f, bool& ok)
{
    ok = false;
    QStringList out;
    for (const QString* s : {&f.empleados, &f.cctos, &f.deptos, &f.nominas, &f.puestos, &f.turnos, &f.clases})
        if (!seleccionValida(*s)) {
            kv::MsgBox(QStringLiteral("Selección inválida: ") + *s + QStringLiteral(". Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14"),
                       kv::vbExclamation, QStringLiteral("Empleados sin huella"));
            return out;
        }
    QString cond;
    if (f.estatus == 1 || f.estatus == 2) cond = QStringLiteral("(NVIGENTE=") + Sql::SqlTrue(f.estatus == 1) + QLatin1Char(')');
    if (Usuario().swNominaFiltro) Sql::ParseSql(cond, QStringLiteral("NNOMI"), Usuario().NOMINA_FILTRO);
    f.empleados = Sql::ParseSql(cond, QStringLiteral("NTRAB"), f.empleados);
    f.cctos = Sql::ParseSql(cond, QStringLiteral("NCCTO"), f.cctos);
    f.deptos = Sql::ParseSql(cond, QStringLiteral("NDEP"), f.deptos);
    f.nominas = Sql::ParseSql(cond, QStringLiteral("NNOMI"), f.nominas);
    f.puestos = Sql::ParseSql(cond, QStringLiteral("NPUESTO_NO"), f.puestos);
    f.turnos = Sql::ParseSql(cond, QStringLiteral("NTURNONOMI"), f.turnos);
    f.clases = Sql::ParseSql(cond, QStringLiteral("NCL"), f.clases);

    QString sql = QStringLiteral(" SELECT NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO from [Catalogo Empleados] ");
    if (!cond.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    sql += f.orden == 2 ? QStringLiteral(" ORDER BY  NNOM")
           : f.orden == 3 ? QStringLiteral(" ORDER BY  NNOMI, NCCTO, NDEP, NNOM")
                          : QStringLiteral(" ORDER BY NTRAB");

    QSet<long> enReloj;
    for (qint32 i = 1; i <= cuenta && i < usuarios.size(); ++i) enReloj.insert(RutinasAsistencia::lVal(usuarios.at(i)));
    for (;;) {
        nRecordset rs = kv::cnn().open(sql);
        if (!rs.ok()) {
            if (Globales::ManejaError(kModulo, QStringLiteral("Reporte"), sql, true) == kv::vbRetry) continue;
            return out;
        }
        for (; !rs.eof(); rs.moveNext()) {
            const long emp = long(rs.toLong(QStringLiteral("NTRAB")));
            if (enReloj.contains(emp)) continue;
            out << QString::number(rs.toLong(QStringLiteral("NNOMI"))) + QLatin1Char(' ')
                       + QString::number(rs.toLong(QStringLiteral("NCCTO"))).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ')
                       + QString::number(rs.toLong(QStringLiteral("NDEP"))).rightJustified(2, QLatin1Char('0')) + QLatin1Char('|')
                       + QString::number(emp) + QLatin1Char('|') + rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        }
        break;
    }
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
    switch (consola.TextMatrix(row, 8).toInt()) {
    case 1: cuenta = consola.rsi ? consola.rsi->GetEmpleados(usuarios) : 0; break;
    case 5: cuenta = consola.zk.GetEmpleados(usuarios); break;
    case 8: cuenta = consola.sta2.GetEmpleados(usuarios); break;
    default: break; // kinds without a user download: every employee is listed
    }
    const QString reloj =
        consola.TextMatrix(row, 1) + QStringLiteral(" # ") + consola.TextMatrix(row, 2) + QStringLiteral("/ ") + consola.TextMatrix(row, 3);
    QStringList lista;
    if (REP_EMPSINHUELLA::Doit(usuarios, cuenta, lista, reloj, parent)) return;
    Imprimir(lista, reloj);
}

} // namespace kv::devices::EmpleadosSinHuella
