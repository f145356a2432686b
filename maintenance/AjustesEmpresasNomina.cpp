#include "maintenance/AjustesEmpresasNomina.h"

#include "core/Db.h"
#include "core/Schema.h"
#include "core/SqlEjecuta.h"
#include "personnel/EmpresasNomina.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace kv::maintenance {

namespace ajustesempresas {

const QString kMarca = QStringLiteral("AJUSTESEMPNOM");

sql::Donde donde()
{
    return sql::Donde(QStringLiteral("Empresas"), QStringLiteral("AsientaAjustesEmpresasNomina"));
}

// The stored value of a company-wide key; nothing when there is no row.
std::optional<QString> valor(nConnection& c, const QString& clave)
{
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {clave}, donde());
    if (!rs.ok() || rs.eof()) return std::nullopt;
    return rs.text(QStringLiteral("VALOR"));
}

bool pon(nConnection& c, const QString& clave, const QString& v)
{
    const long n = sql::ejecutar(c, QStringLiteral("UPDATE REGISTRO SET VALOR = ? WHERE USUARIO = 0 AND CLAVE = ?"), {v, clave}, donde());
    if (n != 0) return n > 0;
    return sql::ejecutar(c, QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, ?)"), {clave, v}, donde()) > 0;
}

bool guardaBitacora(nConnection& c, const QStringList& lineas)
{
    const QVariant antes = sql::escalar(c, QStringLiteral("SELECT VALOR FROM [Registros MEMO] WHERE CLAVE = ?"), {kMarca}, donde());
    const QString v = (antes.isNull() || antes.toString().isEmpty() ? QString() : antes.toString() + QLatin1Char('\n'))
                      + lineas.join(QLatin1Char('\n'));
    const long n = sql::ejecutar(c, QStringLiteral("UPDATE [Registros MEMO] SET VALOR = ? WHERE CLAVE = ?"), {v, kMarca}, donde());
    if (n != 0) return n > 0;
    return sql::ejecutar(c, QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)"), {kMarca, v}, donde()) > 0;
}

} // namespace ajustesempresas

QStringList AsientaAjustesEmpresasNomina(nConnection& c)
{
    using namespace ajustesempresas;
    namespace EN = kv::personnel::EmpresasNomina;
    const auto& cat = schema::catalogue();
    if (!cat.tableExists(c, QStringLiteral("REGISTRO")) || !cat.tableExists(c, QStringLiteral("Registros MEMO"))) return {};
    if (valor(c, kMarca).value_or(QString()).trimmed() == QLatin1String("1")) return {};

    // The number in front, then exactly one of the six names (the longer ones tried first).
    static const QRegularExpression delante(QStringLiteral("^([0-9]{2,3})(EMPCONCS7|EMPCONCS|EMPCONCF7|EMPCONCF|EMPNOMIS|EMPNOMIF)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList lineas;
    const bool ok = inTransaction(c, [&] {
        lineas.clear();
        QList<QPair<QString, QString>> viejas;
        nRecordset rs = sql::abrir(c,
                                   QStringLiteral("SELECT CLAVE, VALOR FROM REGISTRO WHERE USUARIO = 0 AND (UPPER(CLAVE) LIKE '%EMPCONC%' "
                                                  "OR UPPER(CLAVE) LIKE '%EMPNOMI%') ORDER BY CLAVE"),
                                   {}, donde());
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) viejas.append({rs.text(QStringLiteral("CLAVE")), rs.text(QStringLiteral("VALOR"))});
        for (const auto& [vieja, guardado] : viejas) {
            const QRegularExpressionMatch m = delante.match(vieja.trimmed());
            if (!m.hasMatch()) continue;
            const long empresa = m.captured(1).toLong();
            const QString nombre = m.captured(2).toUpper();
            const QString nueva = EN::claveRegistro(empresa, nombre);
            const QString v = guardado.trimmed();
            const QString que = QStringLiteral("Empresa de nómina %1, \"%2\"").arg(empresa).arg(EN::nombreAjuste(nombre));
            if (!v.isEmpty()) {
                const QString antes = valor(c, nueva).value_or(QString()).trimmed();
                if (!pon(c, nueva, guardado)) return false;
                if (antes.isEmpty() || antes == v)
                    lineas << que + QStringLiteral(": \"") + v + QStringLiteral("\" pasa de ") + vieja + QStringLiteral(" a ") + nueva
                                  + QStringLiteral(", donde la prenómina lo lee; hasta ahora no lo aplicaba.");
                else
                    lineas << que + QStringLiteral(": \"") + v + QStringLiteral("\", el de la ventana (") + vieja + QStringLiteral("), reemplaza en ")
                                  + nueva + QStringLiteral(" a \"") + antes + QStringLiteral("\", que la prenómina aplicaba hasta ahora.");
            }
            if (sql::ejecutar(c, QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {vieja}, donde()) < 0) return false;
        }
        if (!lineas.isEmpty()) {
            lineas.prepend(QStringLiteral("Conceptos de prenómina de las empresas de nómina guardados por una versión anterior, revisados el ")
                           + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QLatin1Char(':'));
            if (!guardaBitacora(c, lineas)) return false;
        }
        return pon(c, kMarca, QStringLiteral("1"));
    });
    return ok ? lineas : QStringList();
}

} // namespace kv::maintenance
