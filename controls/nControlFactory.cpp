/*
 * Keeps a process-wide table of widget creators, filled by static initialisers in the controls'
 * own sources and searched by create() without regard to case.
 */
#include "nControlFactory.h"

#include <QMap>

namespace {

// keyed by the lower-case ProgID; the original spelling is kept for progIds()
QMap<QString, std::pair<QString, nControlFactory::Creator>>& registry()
{
    // Built on first use, so registrations running before main() find it ready whatever order the
    // sources initialise in.
    static QMap<QString, std::pair<QString, nControlFactory::Creator>> r;
    return r;
}

} // namespace

bool nControlFactory::registerControl(const QString& progId, Creator creator)
{
    registry().insert(progId.toLower(), {progId, std::move(creator)});
    return true;
}

QWidget* nControlFactory::create(const QString& progId, QWidget* parent)
{
    const auto it = registry().constFind(progId.trimmed().toLower());
    if (it == registry().constEnd() || !it->second) return nullptr;
    QWidget* w = it->second(parent);
    // "Trelmic.nText" names the widget "nText", unless its constructor chose a name.
    if (w && w->objectName().isEmpty()) w->setObjectName(it->first.section(QLatin1Char('.'), 1));
    return w;
}

QStringList nControlFactory::progIds()
{
    QStringList ids;
    for (const auto& v : registry()) ids << v.first;
    return ids;
}
