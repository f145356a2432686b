/*
 * Supplies the canteen catalogues with user lists, checks before saving and printed reports. The
 * user lists start from the keys kept as text in CON_Usuario and fetch the names through
 * catalogos::usuarios. The checks return an empty text when the value is accepted and the message
 * to show otherwise. The reports share one pattern: open the rows, leave if the query failed, then
 * print line by line until the end or until the user cancels.
 */
#include "production/comedor/CatalogosComedor.h"

#include "controls/nConnection.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "production/comedor/Comedor.h"

namespace kv::production::comedor {

namespace catalogos {

// Runs the SQL as given, without parameters, so callers join only numeric keys into it. The query
// must return USUARIO_ID and Nombre; rutina just names the caller for kv::sql::Donde.
QList<UsuarioComedor> usuarios(nConnection& c, const QString& sql, const QString& rutina)
{
    QList<UsuarioComedor> r;
    nRecordset rs = kv::sql::abrir(c, sql, {}, kv::sql::Donde(QStringLiteral("COM_Concesionarios"), rutina));
    for (; !rs.eof(); rs.moveNext())
        r << UsuarioComedor{rs.toLong(QStringLiteral("USUARIO_ID")), rs.text(QStringLiteral("Nombre"))};
    return r;
}

// For report queries without parameters; ReportePlatillos needs one and opens its rows directly.
nRecordset abre(nConnection& c, const QString& sql, const QString& modulo)
{
    return kv::sql::abrir(c, sql, {}, kv::sql::Donde(modulo, QStringLiteral("Reporte")));
}

QString siNo(const nRecordset& rs, const QString& campo)
{
    return rs.toLong(campo) != 0 ? QStringLiteral("Si") : QStringLiteral("No");
}

} // namespace catalogos

// Lists the users not yet assigned to a concessionaire. The assigned ones are collected from the
// whole table, so those of a concessionaire being edited are left out too.
QList<UsuarioComedor> UsuariosDisponibles(nConnection& c)
{
    QList<qint64> tomados;
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT CON_Usuario FROM [Comedor Concesionarios]"), {},
                                   kv::sql::Donde(QStringLiteral("COM_Concesionarios"), QStringLiteral("UsuariosDisponibles")));
    for (; !rs.eof(); rs.moveNext()) tomados += listaClaves(rs.text(QStringLiteral("CON_Usuario")));
    QString sql = QStringLiteral("SELECT USUARIO_ID, Nombre FROM [Usuarios Derechos]");
    // The condition is added only when there are keys, because an empty NOT IN () is not valid
    // SQL. Lists "3,5" and "8" together exclude users 3, 5 and 8.
    if (!tomados.isEmpty()) sql += QStringLiteral(" WHERE USUARIO_ID NOT IN (") + uneClaves(tomados) + QLatin1Char(')');
    return catalogos::usuarios(c, sql + QStringLiteral(" ORDER BY USUARIO_ID"), QStringLiteral("UsuariosDisponibles"));
}

QList<UsuarioComedor> UsuariosDe(nConnection& c, const QString& lista)
{
    const QList<qint64> claves = listaClaves(lista);
    // An empty list returns at once, which also avoids an empty IN ().
    if (claves.isEmpty()) return {};
    const QList<UsuarioComedor> leidos = catalogos::usuarios(
        c, QStringLiteral("SELECT USUARIO_ID, Nombre FROM [Usuarios Derechos] WHERE USUARIO_ID IN (") + uneClaves(claves) + QLatin1Char(')'),
        QStringLiteral("nBarra1_Leer"));
    // in the order the list keeps them
    QList<UsuarioComedor> r;
    // The query sets no order, so the result is rebuilt key by key: a list "7,3" gives user 7 and
    // then user 3. A key with no user is left out.
    for (qint64 k : claves)
        for (const UsuarioComedor& u : leidos)
            if (u.id == k) r << u;
    return r;
}

QString ValidaConcesionario(qint64 clave)
{
    if (!claveValida(clave)) return QStringLiteral("La clave del concesionario debe estar entre 1 y 255.");
    return QString();
}

// The upper bound holds for percentages only: 150 passes as "V" and is refused as "P", while
// exactly 100 passes for both. A type other than "V" counts as a percentage, as it does when a
// subsidy is read.
QString ValidaSubsidio(const QString& tipo, double valor)
{
    if (valor < 0) return QStringLiteral("El valor del subsidio no puede ser negativo.");
    if (tipo != QLatin1String("V") && valor > 100) return QStringLiteral("El porcentaje no puede ser mayor a 100.");
    return QString();
}

void ReporteConcesionarios(nConnection& c)
{
    nRecordset rs = catalogos::abre(c, QStringLiteral("SELECT * FROM [Comedor Concesionarios] ORDER BY CON_Clave"),
                                    QStringLiteral("COM_Concesionarios"));
    // Leaves before the printer is touched, so a failed query doesn't start a report.
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("REPORTE DE CONCESIONARIOS"));
    p.AgregaEncabezado(QStringLiteral("  Clave  Nombre                                             Activo"));
    for (; !rs.eof(); rs.moveNext()) {
        // Cancelling leaves the loop but not the function, so TerminaReporte still closes the
        // report that was started.
        if (p.Cancelado()) break;
        p.Imprime(rs.text(QStringLiteral("CON_Clave")), 2, 5, 1);
        p.Imprime(rs.text(QStringLiteral("CON_Nombre")), 50, 10);
        p.Imprime(catalogos::siNo(rs, QStringLiteral("CON_Activo")), 3, 63);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

// Prints the dishes of one concessionaire, inactive ones included and marked "No". The price is
// PLA_PrecioNeto, the same field LeePlatillo gives the cash desk.
void ReportePlatillos(nConnection& c, int concesionario)
{
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT * FROM [Comedor Platillos] WHERE PLA_Concesionario = ? ORDER BY PLA_Codigo"),
                                   {concesionario}, kv::sql::Donde(QStringLiteral("COM_Platillos"), QStringLiteral("Reporte")));
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("REPORTE DE PLATILLOS"));
    p.AgregaEncabezado(QStringLiteral(" Código  Descripción                                                             Clave         Precio   Activo"));
    for (; !rs.eof(); rs.moveNext()) {
        if (p.Cancelado()) break;
        p.Imprime(rs.text(QStringLiteral("PLA_Codigo")), 3, 4, 1);
        // Widths and columns must agree with the heading above: 70 characters from column 10 end
        // before the key at 82, whose 10 characters end where the price begins at 92.
        p.Imprime(rs.text(QStringLiteral("PLA_Descripcion")), 70, 10);
        p.Imprime(rs.text(QStringLiteral("PLA_Clave")), 10, 82);
        p.Imprime(importe(rs.toDouble(QStringLiteral("PLA_PrecioNeto"))), 10, 92, 1);
        p.Imprime(catalogos::siNo(rs, QStringLiteral("PLA_Activo")), 3, 107);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void ReporteSubsidios(nConnection& c)
{
    nRecordset rs = catalogos::abre(c, QStringLiteral("SELECT * FROM [Comedor Subsidios] ORDER BY SUB_Clave"),
                                    QStringLiteral("COM_Subsidios"));
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("REPORTE DE SUBSIDIOS"));
    p.AgregaEncabezado(QStringLiteral("  Clave  Descripción                                          Tipo          Valor      Activo"));
    for (; !rs.eof(); rs.moveNext()) {
        if (p.Cancelado()) break;
        p.Imprime(rs.text(QStringLiteral("SUB_Clave")), 2, 5, 1);
        p.Imprime(rs.text(QStringLiteral("SUB_Descripcion")), 50, 10);
        // Amounts and percentages are printed through the same importe format below, so this word
        // is what tells them apart on paper.
        p.Imprime(rs.text(QStringLiteral("SUB_ValorPorcentaje")) == QLatin1String("V") ? QStringLiteral("Valor") : QStringLiteral("Porcentaje"), 10, 63);
        p.Imprime(importe(rs.toDouble(QStringLiteral("SUB_Valor"))), 10, 75, 1);
        p.Imprime(catalogos::siNo(rs, QStringLiteral("SUB_Activo")), 3, 88);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

} // namespace kv::production::comedor
