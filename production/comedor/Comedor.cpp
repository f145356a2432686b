/*
 * Finds the concessionaire a user operates, converts comma-joined key lists and amounts, and
 * supplies the canteen's clock. The concessionaire search tests each active row through
 * listaContiene, which parses the text with listaClaves, so users are compared as numbers.
 */
#include "production/comedor/Comedor.h"

#include "controls/nConnection.h"
#include "core/SqlEjecuta.h"

#include <QLocale>
#include <cmath>

namespace kv::production::comedor {

const QString kSinConcesionario = QStringLiteral("El usuarion no tiene Concesionario asignado.");

Concesionario ConcesionarioUsuarios(nConnection& c, long usuario, const QString& modulo)
{
    Concesionario r;
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT * FROM [Comedor Concesionarios] WHERE CON_Activo <> 0"), {},
                                   kv::sql::Donde(modulo, QStringLiteral("ConcesionarioUsuarios")));
    for (; !rs.eof(); rs.moveNext()) {
        if (!listaContiene(rs.text(QStringLiteral("CON_Usuario")), usuario)) continue;
        const qint64 clave = rs.toLong(QStringLiteral("CON_Clave"));
        // A matching row with an unusable key does not end the search: a later row may still list
        // the user.
        if (!claveValida(clave)) continue;
        r.encontrado = true;
        r.clave = int(clave);
        r.nombre = rs.text(QStringLiteral("CON_Nombre"));
        r.impresora = rs.text(QStringLiteral("CON_Impresora"));
        break;
    }
    return r;
}

QList<qint64> listaClaves(const QString& lista)
{
    QList<qint64> r;
    for (const QString& e : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = e.trimmed().toLongLong(&ok);
        // " 3,x,,7" gives 3 and 7: the empty part is skipped by the split and "x" fails the
        // conversion.
        if (ok) r << v;
    }
    return r;
}

QString uneClaves(const QList<qint64>& claves)
{
    QStringList t;
    for (qint64 k : claves) t << QString::number(k);
    return t.join(QLatin1Char(','));
}

bool listaContiene(const QString& lista, qint64 clave)
{
    // Comparing parsed numbers keeps user 1 from matching "12,31", as a text search would.
    return listaClaves(lista).contains(clave);
}

namespace {
std::function<QDateTime()>& comedorReloj()
{
    static std::function<QDateTime()> r;
    return r;
}
} // namespace

QDateTime ahora()
{
    const auto& r = comedorReloj();
    // An empty function means the system clock, so setReloj with an empty function restores it.
    const QDateTime t = r ? r() : QDateTime::currentDateTime();
    // Sales are stamped to the second.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

void setReloj(std::function<QDateTime()> reloj)
{
    comedorReloj() = std::move(reloj);
}

QString importe(double v)
{
    return QLocale(QLocale::English).toString(centavos(v), 'f', 2);
}

double numeroDe(const QVariant& v)
{
    QString t = v.toString().trimmed();
    t.remove(QLatin1Char(','));
    return t.toDouble();
}

double centavos(double v)
{
    return std::round(v * 100.0) / 100.0;
}

} // namespace kv::production::comedor
