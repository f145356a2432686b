/*
 * Loads the company settings into typed members and writes single settings back. The list in
 * tConfigEmpresa.def drives reset, which sets the defaults, and assign, which converts a stored
 * text by the member's type. Leer reloads only when its stamp is outdated or the caller insists.
 * Grabar stores a value without touching the members, so Modificado has to follow to raise the
 * counter and reload.
 */
#include "core/tConfigEmpresa.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"

namespace {
// Text starting with S, TRUE and a lone T mean true in either case; other text is true when its
// number is not 0, and blank is false.
bool toBoolSetting(const QString& v)
{
    const QString t = v.trimmed().toUpper();
    if (t.isEmpty()) return false;
    if (t.startsWith(QLatin1Char('S')) || t == QLatin1String("TRUE") || t == QLatin1String("T")) return true;
    return RutinasAsistencia::dval(t) != 0;
}

QDate toDateSetting(const QString& v)
{
    const QString t = v.trimmed();
    if (t.isEmpty()) return {};
    bool isNumber = false;
    const double serial = t.toDouble(&isNumber);
    // A number is a count of days from Sql::zeroDate(), the form valueText writes; 0 means no date
    // and a fraction is dropped.
    if (isNumber) return serial == 0 ? QDate() : Sql::zeroDate().addDays(qint64(serial));
    for (const char* f : {"dd/MM/yyyy", "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "d/M/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) return dt.date();
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

// Overload resolution on the member's type picks the conversion for each KV_CFG line.
void set(QString& m, const QString& v) { m = v.trimmed(); }
void set(int& m, const QString& v) { m = int(RutinasAsistencia::lVal(v)); }
void set(bool& m, const QString& v) { m = toBoolSetting(v); }
[[maybe_unused]] void set(double& m, const QString& v) { m = RutinasAsistencia::dval(v); }
void set(QDate& m, const QString& v) { m = toDateSetting(v); }
} // namespace

tConfigEmpresa& ConfigEmpresa()
{
    static tConfigEmpresa cfg;
    return cfg;
}

tConfigEmpresa::tConfigEmpresa()
{
    reset();
}

void tConfigEmpresa::reset()
{
#define KV_CFG(kind, member, id, def) set(member, QStringLiteral(def));
#include "core/tConfigEmpresa.def"
#undef KV_CFG
    ERFOTOS.clear();
    m_raw.clear();
    YearBisiesto = false;
    IGEDIAS = 365;
}

void tConfigEmpresa::assign(const QString& id, const QString& value)
{
    // A blank stored value falls back to the setting's default.
    const bool blank = value.trimmed().isEmpty();
#define KV_CFG(kind, member, sid, def)                                          \
    if (id == QLatin1String(sid)) {                                            \
        set(member, blank ? QStringLiteral(def) : value);                      \
        return;                                                                \
    }
#include "core/tConfigEmpresa.def"
#undef KV_CFG
}

bool tConfigEmpresa::Leer(bool ignoreCache)
{
    // Asked even when ignoreCache is set, so the stamp is taken and the next plain call does not
    // reload for nothing. Taking it before the query means a change counted during the read causes
    // another load.
    const bool current = CacheEstatus().CacheStatus(tCacheEstatus::ConfigEmpresa, m_stamp);
    if (!ignoreCache && current) return true;
    const QString sql = QStringLiteral("Select ID, VALOR FROM [Configuracion de Empresa]");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(QStringLiteral("tConfigEmpresa"), QStringLiteral("Leer"), sql) != kv::vbRetry) {
            // Epoch 0 never matches, as m_epoch starts at 1, so the next call tries again.
            m_stamp = {};
            return false;
        }
    }
    // Runs once the query has succeeded, so a failed read keeps the old settings, and a setting
    // whose row is gone returns to its default.
    reset();
    for (; !rs.eof(); rs.moveNext()) {
        const QString id = rs.text(QStringLiteral("ID")).trimmed().toUpper();
        const QString value = rs.text(QStringLiteral("VALOR"));
        m_raw.insert(id, value);
        assign(id, value);
    }
    ERFOTOS = RutinasAsistencia::RegisterGet(QStringLiteral("ERFOTOS"), 0).trimmed();
    YearBisiesto = IGEANO % 4 == 0;
    IGEDIAS = YearBisiesto ? 366 : 365;
    return true;
}

QString tConfigEmpresa::VALOR(const QString& id) const
{
    return m_raw.value(id.trimmed().toUpper());
}

QString tConfigEmpresa::ITPTIP(int n) const
{
    return VALOR(QStringLiteral("ITPTIP")).mid(n - 1, 1);
}

int tConfigEmpresa::anioPropuesto() const
{
    return IGEANO > 0 ? IGEANO : QDate::currentDate().year();
}

QString tConfigEmpresa::valueText(const QVariant& value)
{
    // A blank is stored for no value, and assign reads it back as the default.
    if (value.isNull() || !value.isValid()) return QStringLiteral(" ");
    QString s;
    switch (value.typeId()) {
    case QMetaType::Bool: s = value.toBool() ? QStringLiteral("1") : QStringLiteral("0"); break;
    case QMetaType::QDate: s = QString::number(Sql::zeroDate().daysTo(value.toDate())); break;
    case QMetaType::QDateTime: s = QString::number(Sql::zeroDate().daysTo(value.toDateTime().date())); break;
    case QMetaType::Double:
    case QMetaType::Float: s = QString::number(value.toDouble(), 'g', 15); break;
    default: s = value.toString(); break;
    }
    s.replace(QChar(0), QLatin1Char(' '));
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

bool tConfigEmpresa::Grabar(const QString& id, const QVariant& value)
{
    const QString key = id.trimmed().toUpper();
    const QString text = valueText(value);
    // Keys with these prefixes go to RegisterPut; Leer fetches ERFOTOS with the matching
    // RegisterGet.
    if (key.startsWith(QLatin1String("ERFOTOS")) || key.startsWith(QLatin1String("IPAPE")))
        return RutinasAsistencia::RegisterPut(key, text, 0);
    const QString upd = QStringLiteral("update [Configuracion de Empresa] set VALOR=? where ID=?");
    const QString ins = QStringLiteral("insert into [Configuracion de Empresa] ( ID, VALOR ) VALUES (?,?)");
    for (;;) {
        long n = kv::cnn().execute(upd, {text, key});
        // Parameters follow the order of the question marks, so key and text swap places here.
        if (n == 0) n = kv::cnn().execute(ins, {key, text});
        if (n >= 0) return true;
        if (ManejaError(QStringLiteral("tConfigEmpresa"), QStringLiteral("Grabar"), upd) != kv::vbRetry) return false;
    }
}

void tConfigEmpresa::Modificado()
{
    // The bump comes first so that Leer stamps the raised counter.
    CacheEstatus().Modificar(tCacheEstatus::ConfigEmpresa);
    Leer(true);
}
