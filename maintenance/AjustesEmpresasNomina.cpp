#include "maintenance/AjustesEmpresasNomina.h"

#include "core/SqlEjecuta.h"
#include "maintenance/UnaVez.h"
#include "personnel/EmpresasNomina.h"

#include <QRegularExpression>

namespace kv::maintenance {

namespace ajustesempresas {

const QString kMarca = QStringLiteral("AJUSTESEMPNOM");

sql::Donde donde()
{
    return sql::Donde(QStringLiteral("Empresas"), QStringLiteral("AsientaAjustesEmpresasNomina"));
}

} // namespace ajustesempresas

QStringList AsientaAjustesEmpresasNomina(nConnection& c)
{
    using namespace ajustesempresas;
    namespace EN = kv::personnel::EmpresasNomina;
    // The number in front, then exactly one of the six names (the longer ones tried first).
    static const QRegularExpression delante(QStringLiteral("^([0-9]{2,3})(EMPCONCS7|EMPCONCS|EMPCONCF7|EMPCONCF|EMPNOMIS|EMPNOMIF)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return UnaVezAlAbrir(
        c, kMarca, QStringLiteral("Conceptos de prenómina de las empresas de nómina guardados por una versión anterior, revisados el "),
        donde(), [&](QStringList& lineas) {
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
                    QString antes;
                    if (!leeRegistro(c, nueva, &antes, donde()) || !ponRegistro(c, nueva, guardado, donde())) return false;
                    antes = antes.trimmed();
                    if (antes.isEmpty() || antes == v)
                        lineas << que + QStringLiteral(": \"") + v + QStringLiteral("\" pasa de ") + vieja + QStringLiteral(" a ") + nueva
                                      + QStringLiteral(", donde la prenómina lo lee; hasta ahora no lo aplicaba.");
                    else
                        lineas << que + QStringLiteral(": \"") + v + QStringLiteral("\", el de la ventana (") + vieja
                                      + QStringLiteral("), reemplaza en ") + nueva + QStringLiteral(" a \"") + antes
                                      + QStringLiteral("\", que la prenómina aplicaba hasta ahora.");
                }
                if (sql::ejecutar(c, QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {vieja}, donde()) < 0) return false;
            }
            return true;
        });
}

} // namespace kv::maintenance
