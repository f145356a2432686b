/*
 * Loads the company's installation row into global variables and works out which customer edition
 * applies. Leer clears the variables before it fills them, so nothing of a previously open company
 * remains, and sets Leido last. The edition comes from the company name first and from the stored
 * code second. The variables have no locking of their own.
 */
#include "core/Insta.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

#include <QHash>

#include <algorithm>

namespace Insta {

QString CIANOM;
qint16 swEmpresa = 0;
QString Modulos;
bool CIAMO12 = false;
bool modulo_KIOSKO = false;
bool NominaIndustrial = false;
double VERSION = 0;
double vPrograma = 0;
bool Leido = false;

qint16 EdicionDeEmpresa(const QString& companyName)
{
    // Customers whose installation switches on their own windows, reports and rules.
    static const QHash<QString, qint16> editions = {
        {QStringLiteral("TORVEX"), kEdicionTorvex},
        {QStringLiteral("ZELTAMORA"), kEdicionZeltamora},
    };
    // The keys must be in upper case because the name is converted before the lookup. The whole
    // name must match: a listed name with a suffix gives 0.
    return editions.value(companyName.trimmed().toUpper(), 0);
}

qint16 Edicion(const QString& companyName, qint64 stored)
{
    // 0 from the name means not listed, and the stored code then counts. A listed name overrides a
    // stored 20; with another name 20 stays, while 40000 becomes 0 because it does not fit a
    // qint16. The stored code is not checked against Ediciones().
    if (const qint16 porNombre = EdicionDeEmpresa(companyName)) return porNombre;
    return stored >= 0 && stored <= kEdicionMaxima ? qint16(stored) : qint16(0);
}

const QList<EdicionOfrecida>& Ediciones()
{
    // The codes the rules of the windows, reports, the engine and the clocks branch on; any
    // other code would make a company in which no edition's window ever shows.
    static const QList<EdicionOfrecida> ediciones = [] {
        QList<EdicionOfrecida> l{{0, QStringLiteral("Estándar")}};
        // Appended in this order, so a new code must go in its numeric place.
        for (int c : {kEdicionTorvex, kEdicion2, kEdicion4, kEdicion5, kEdicion6, 12, kEdicion15, 17, kEdicion20, kEdicion23,
                      kEdicion31, 32, 33, kEdicion34, kEdicion98, kEdicion99, kEdicion120, kEdicion121, kEdicion123,
                      kEdicion124, kEdicion125, kEdicion403, kEdicion719, kEdicion720, kEdicion721, 729, kEdicion731,
                      kEdicionZeltamora, 812})
            l.append({c, QString()});
        // Sets the customer text only. Codes 31 and 33 get one here, yet EdicionDeEmpresa does not
        // select them by name.
        for (EdicionOfrecida& e : l) {
            if (e.codigo == kEdicionTorvex) e.cliente = QStringLiteral("TORVEX");
            else if (e.codigo == kEdicionZeltamora) e.cliente = QStringLiteral("ZELTAMORA");
            else if (e.codigo == kEdicion31) e.cliente = QStringLiteral("Dostrin");
            else if (e.codigo == 33) e.cliente = QStringLiteral("Quelvar");
        }
        return l;
    }();
    return ediciones;
}

bool EdicionConocida(int codigo)
{
    const QList<EdicionOfrecida>& l = Ediciones();
    return std::any_of(l.begin(), l.end(), [codigo](const EdicionOfrecida& e) { return e.codigo == codigo; });
}

bool Modulo(const QString& flags, int n)
{
    // The range test comes first because at() needs a valid index. With "SNs", n = 3 is true and n
    // = 4 is false, so a short text leaves later modules off.
    return n >= 1 && n <= flags.size() && flags.at(n - 1).toUpper() == QLatin1Char('S');
}

void Limpiar()
{
    CIANOM.clear();
    swEmpresa = 0;
    Modulos.clear();
    CIAMO12 = modulo_KIOSKO = NominaIndustrial = false;
    VERSION = vPrograma = 0;
    Leido = false;
}

bool Leer()
{
    return Leer(kv::cnn());
}

bool Leer(nConnection& c)
{
    const QString sql = QStringLiteral("SELECT * FROM [INSTALACION DE EMPRESA]");
    // Repeats the query for as long as ManejaError answers vbRetry.
    for (;;) {
        nRecordset rs = c.open(sql);
        if (rs.ok()) {
            // Cleared only after the query succeeds, so the old values stay in place during
            // retries. An empty table leaves the fields cleared.
            Limpiar();
            if (rs.eof()) return false;
            CIANOM = rs.text(QStringLiteral("CIANOM")).trimmed();
            Modulos = rs.text(QStringLiteral("Modulos"));
            VERSION = rs.toDouble(QStringLiteral("VERSION"));
            vPrograma = rs.toDouble(QStringLiteral("vPrograma"));
            NominaIndustrial = rs.toBool(QStringLiteral("NominaIndustrial"));
            CIAMO12 = Modulo(Modulos, 12);
            modulo_KIOSKO = Modulo(Modulos, 14);
            // A database older than the column reads as the standard product until the login adds it.
            swEmpresa = Edicion(CIANOM, rs.toLong(QStringLiteral("swEmpresa")));
            Leido = true;
            return true;
        }
        if (ManejaError(QStringLiteral("Insta"), QStringLiteral("Leer"), sql, true) != kv::vbRetry) {
            Limpiar();
            return false;
        }
    }
}

} // namespace Insta
