/*
 * Keeps the simulated clocks in one map for the whole process, keyed by trimmed lower-case
 * address, and passes them between programs through a text file in the data folder. find() tries
 * the map first and then the file, adding what it reads to the map; keep() writes the map out. A
 * failed find() leaves its address behind for whyNotFound() to explain.
 */
#include "devices/SimClock.h"

#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <utility>

namespace kv::devices {

namespace {
QMap<QString, std::shared_ptr<SimClock>>& net()
{
    static QMap<QString, std::shared_ptr<SimClock>> clocks;
    return clocks;
}

// One line per clock, user and punch, tab-separated: "reloj" address, "usuario" number card,
// "checada" user ISO-time state.
std::shared_ptr<SimClock> readKept(const QString& address)
{
    QFile f(SimClockNet::keptFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return nullptr;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    std::shared_ptr<SimClock> found;
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char('\t'));
        if (c.value(0) == QLatin1String("reloj")) {
            // Users and punches belong to the clock line above them, so the next clock line ends
            // the wanted section.
            if (found) break;
            if (c.value(1).trimmed().compare(address, Qt::CaseInsensitive) == 0) found = std::make_shared<SimClock>(c.value(1).trimmed());
        } else if (found && c.value(0) == QLatin1String("usuario") && c.size() >= 3) {
            // a line cut short or mangled is left out, not read as user or card 0
            bool okId = false, okCard = false;
            const qint64 id = c[1].toLongLong(&okId), card = c[2].toLongLong(&okCard);
            if (!okId || !okCard) continue;
            SimUser& u = found->users[id];
            u.id = id;
            u.card = card;
        } else if (found && c.value(0) == QLatin1String("checada") && c.size() >= 4) {
            bool okUser = false, okState = false;
            const qint64 user = c[1].toLongLong(&okUser);
            const QDateTime when = QDateTime::fromString(c[2], Qt::ISODate);
            const int state = c[3].toInt(&okState);
            // A punch with an unreadable user, state or time is skipped, and reading goes on with
            // the next line.
            if (okUser && okState && when.isValid()) found->addPunch(user, when, state);
        }
    }
    return found;
}
} // namespace

std::shared_ptr<SimClock> SimClockNet::add(const QString& address)
{
    auto c = std::make_shared<SimClock>(address.trimmed());
    // Replaces a clock already under that address; whoever holds the old one keeps it.
    net().insert(address.trimmed().toLower(), c);
    return c;
}

namespace {
// The address of the last clock find() could not find.
QString& missing()
{
    static QString address;
    return address;
}
} // namespace

std::shared_ptr<SimClock> SimClockNet::find(const QString& address)
{
    const QString key = address.trimmed().toLower();
    // Cleared at each search, so whyNotFound() speaks only of the latest one.
    missing().clear();
    if (auto c = net().value(key)) return c;
    // Another program on this data folder put it there (the demo's clocks).
    auto kept = QFile::exists(keptFile()) ? readKept(address.trimmed()) : nullptr;
    // From here on the copy in memory answers, and later changes to the file are not seen for this
    // address until clear().
    if (kept) net().insert(key, kept);
    else missing() = address.trimmed();
    return kept;
}

QString SimClockNet::whyNotFound()
{
    // Takes the address away as it reads it, so a second call without a new failed search returns
    // an empty text.
    const QString address = std::exchange(missing(), QString());
    if (address.isEmpty()) return {};
    const QFileInfo f(keptFile());
    const QString carpeta = QDir::toNativeSeparators(f.absolutePath());
    if (!f.exists())
        return QStringLiteral("No se encontró el archivo de relojes simulados \"") + f.fileName() + QStringLiteral("\" en la carpeta de datos ")
               + carpeta + QStringLiteral(". Copie ahí ese archivo de la carpeta de datos de la demostración.");
    return QStringLiteral("El reloj simulado de la dirección ") + address + QStringLiteral(" no está en el archivo \"") + f.fileName()
           + QStringLiteral("\" de la carpeta de datos ") + carpeta + QLatin1Char('.');
}

void SimClockNet::clear()
{
    net().clear();
}

QString SimClockNet::keptFile()
{
    return kv::dataFile(QStringLiteral("Relojes simulados.txt"));
}

bool SimClockNet::keep()
{
    // The employees' punches: company data.
    QSaveFile f(keptFile());
    if (!kv::abrePrivado(f, QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const auto& c : net()) {
        out << "reloj\t" << c->address << '\n';
        // Only number and card are written, so users read back have no templates.
        for (const SimUser& u : c->users) out << "usuario\t" << u.id << '\t' << u.card << '\n';
        for (const SimPunch& p : c->log)
            out << "checada\t" << p.user << '\t' << p.when.toString(Qt::ISODate) << '\t' << p.state << '\n';
    }
    out.flush();
    // The flush must come first, so that the buffered text reaches the file and a write error
    // shows in the status. The previous file is replaced only when commit() succeeds.
    return out.status() == QTextStream::Ok && f.commit();
}

} // namespace kv::devices
