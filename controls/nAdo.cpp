/*
 * Drives the library's shared database connection from a small widget that hides itself when it
 * has a parent. Settings arrive through setters or readProperties; some stay in the control,
 * others go straight into NewModule::shared(), where every nAdo instance sees the same values.
 * Connect opens the owned connection from those settings and publishes its address in gCnn only on
 * success, and VerifyConnection later tests that pointer and can reopen the connection. The
 * remaining methods look up catalogues, let the user pick a row through frmCuenta, and build
 * INSERT or UPDATE text one column at a time.
 */
#include "nAdo.h"

#include "frmCuenta.h"
#include "nControlFactory.h"

#include <QDateTime>
#include <QPainter>

TRELMIC_REGISTER_CONTROL(nAdo)

namespace {
const QString kDefaultDateFormat = QStringLiteral("mm/dd/yyyy");
constexpr int kConnectTimeout = 9;
} // namespace

nAdo::nAdo(QWidget* parent)
    : QWidget(parent)
{
    // a new control starts with these shared switches
    NewModule::shared().gDisplayErrors = true;
    // Only an empty shared format is filled, so creating a second control doesn't undo a format
    // already chosen.
    if (NewModule::shared().gDateFormat.isEmpty()) NewModule::shared().gDateFormat = kDefaultDateFormat;
    setFixedSize(40, 30);
    // nothing to see at run time
    if (parent) hide();
}

nAdo::~nAdo()
{
    auto& s = NewModule::shared();
    // gCnn points into this object, so it must be cleared before the member dies. The comparison
    // leaves a connection published by another nAdo alone.
    if (s.gCnn == &m_cnn) s.gCnn = nullptr;
    m_cnn.close();
}

void nAdo::setNewStyle(bool v)
{
    NewModule::shared().gNewStyle = v;
}

void nAdo::setMainColor(const QColor& c)
{
    NewModule::shared().gMainColor = c;
}

void nAdo::setHelpBar(const QString& v)
{
    m_helpBar = v;
}

void nAdo::setFormHelp(QObject* form)
{
    NewModule::shared().gFormHelp = form;
}

void nAdo::setDisplayErrors(bool v)
{
    NewModule::shared().gDisplayErrors = v;
}

void nAdo::setDateFormat(const QString& v)
{
    NewModule::shared().gDateFormat = v;
}

// Publishes the provider at once, without waiting for Connect. An open connection is not touched:
// the new engine takes effect at the next open.
void nAdo::setAdoCnProvider(int v)
{
    m_provider = v;
    auto& s = NewModule::shared();
    s.gProveedor = v;
    // both engines take dates between apostrophes
    if (v == adoJet || v == adoSQL) s.gDelimFecha = QStringLiteral("'");
}

// A key absent from the bag resets its setting to the default, rather than keeping the current
// value. The provider is assigned directly here, so the date delimiter isn't set until Inicializar
// or setAdoCnProvider runs.
void nAdo::readProperties(const QVariantMap& bag)
{
    setDisplayErrors(bag.value(QStringLiteral("DisplayErrors"), true).toBool());
    setHelpBar(bag.value(QStringLiteral("HelpBar"), QStringLiteral("nHelpBar1")).toString());
    m_provider = bag.value(QStringLiteral("AdoCnProvider"), int(adoSQL)).toInt();
    m_user = bag.value(QStringLiteral("AdoCnUsuario"), QString()).toString();
    // a password stored by an older window is ignored: it lives in memory only
    m_jetDatabase = bag.value(QStringLiteral("AdoJetDatabase"), QString()).toString();
    m_sqlServer = bag.value(QStringLiteral("AdoSqlServer"), QString()).toString();
    m_sqlDatabase = bag.value(QStringLiteral("AdoSqlDatabase"), QString()).toString();
    setNewStyle(bag.value(QStringLiteral("NewStyle"), false).toBool());
    setDateFormat(bag.value(QStringLiteral("DateFormat"), kDefaultDateFormat).toString());
    setMainColor(NewModule::TranslateColor(bag.value(QStringLiteral("MainColor"), 14809074u).toUInt()));
    NewModule::shared().gProveedor = m_provider;
}

QVariantMap nAdo::writeProperties() const
{
    QVariantMap bag;
    // Stores a property only when it differs from its default. The defaults passed here must stay
    // equal to those in readProperties, or an omitted property would come back with another value.
    auto put = [&bag](const char* name, const QVariant& v, const QVariant& def) {
        if (v != def) bag.insert(QString::fromLatin1(name), v);
    };
    put("DisplayErrors", DisplayErrors(), true);
    put("HelpBar", m_helpBar, QStringLiteral("nHelpBar1"));
    put("AdoCnProvider", m_provider, int(adoSQL));
    put("AdoJetDatabase", m_jetDatabase, QString());
    put("AdoCnUsuario", m_user, QString());
    put("AdoSqlServer", m_sqlServer, QString());
    put("AdoSqlDatabase", m_sqlDatabase, QString());
    put("NewStyle", NewStyle(), false);
    put("DateFormat", DateFormat(), kDefaultDateFormat);
    put("MainColor", NewModule::oleColor(MainColor()), 14809074u);
    return bag;
}

int nAdo::AddCatalogo(const QString& definition)
{
    return NewModule::AddCatalogo(definition);
}

int nAdo::BuscaCatalogo(const QString& name)
{
    const int i = NewModule::findCatalogo(name, false);
    if (i == 0)
        NewModule::MsgBox(QStringLiteral("No se encontró el catálogo ") + name + QStringLiteral("."),
                          NewModule::vbCritical);
    return i;
}

// Descriptive text only: openConnection passes the individual fields to the connection and never
// parses this string.
QString nAdo::ConnectionString() const
{
    switch (m_provider) {
    case adoJet: return QStringLiteral("Provider=SQLite;Data Source=") + m_jetDatabase + QStringLiteral(";");
    case adoSQL:
        return QStringLiteral("provider=PostgreSQL;Data Source=") + m_sqlServer + QStringLiteral(";Initial Catalog=") +
               m_sqlDatabase + QStringLiteral(";User Id=") + m_user;
    default: return QString();
    }
}

void nAdo::SplitServer(const QString& texto, QString& host, int& port)
{
    host = texto.trimmed();
    port = 5432;
    // Splits at whichever separator comes last. "db1:5433" has it at position 3, giving host "db1"
    // and port 5433. With no separator, one in first position, or a non-numeric tail as in
    // "db1:abc", the whole trimmed text stays the host and the port stays 5432.
    const qsizetype sep = qMax(host.lastIndexOf(QLatin1Char(':')), host.lastIndexOf(QLatin1Char(',')));
    if (sep > 0) {
        bool ok = false;
        const int p = host.mid(sep + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(sep);
        }
    }
}

bool nAdo::openConnection(bool exclusive)
{
    // Clears the previous failure so that Connect reports only this attempt. A provider that is
    // neither adoJet nor adoSQL returns false without trying to open anything.
    m_cnn.clearError();
    if (m_provider == adoJet) return m_cnn.openSqlite(m_jetDatabase, exclusive, true);
    if (m_provider == adoSQL) {
        QString host;
        int port = 5432;
        SplitServer(m_sqlServer, host, port);
        return m_cnn.openPostgres(host, port, m_sqlDatabase, m_user, m_password, kConnectTimeout);
    }
    return false;
}

// Works on the caller's connection alone: neither m_cnn nor the shared gCnn changes, so controls
// stay on the current company.
bool nAdo::ConnectOther(nConnection& c, const QString& database) const
{
    if (m_provider != adoSQL) return false;
    QString host;
    int port = 5432;
    SplitServer(m_sqlServer, host, port);
    return c.openPostgres(host, port, database, m_user, m_password, kConnectTimeout);
}

// Withdraws its own connection first, then publishes it again only after a successful open. If the
// attempt fails, a connection shared by a different nAdo remains in gCnn.
long nAdo::Connect(bool exclusive)
{
    ErrorDescription.clear();
    auto& s = NewModule::shared();
    if (m_cnn.isOpen()) m_cnn.close();
    // no control may use a half-open connection
    if (s.gCnn == &m_cnn) s.gCnn = nullptr;
    m_exclusive = exclusive;
    if (openConnection(exclusive)) {
        s.gCnn = &m_cnn;
        s.gAdo = this;
        s.gProveedor = m_provider;
        return 0;
    }
    // Number and description are taken before the close further down, while they still describe
    // the failed open.
    long number = m_cnn.lastError().number;
    ErrorDescription = m_cnn.lastError().description;
    if (m_provider != adoJet && m_provider != adoSQL)
        ErrorDescription = QStringLiteral("El tipo de base de datos no se puede abrir.");
    else if (ErrorDescription.isEmpty())
        ErrorDescription = QStringLiteral("No se pudo abrir la base de datos.");
    if (s.gDisplayErrors)
        NewModule::MsgBox(QString::number(number) + QLatin1Char('\n') + ErrorDescription, NewModule::vbCritical,
                          QStringLiteral("Error de conexión"));
    m_cnn.close();
    // 0 means success to the caller, so a failure that carries no error number is returned as 1.
    return number == 0 ? 1 : number;
}

// Ends the shared connection even when another nAdo owns it, so afterwards gCnn is null whichever
// control was asked.
void nAdo::Disconnect()
{
    auto& s = NewModule::shared();
    m_cnn.close();
    if (s.gCnn == &m_cnn) s.gCnn = nullptr;
    if (s.gCnn) {
        s.gCnn->close();
        s.gCnn = nullptr;
    }
}

void nAdo::Inicializar()
{
    auto& s = NewModule::shared();
    s.gHelpBar = nullptr;
    const QList<QWidget*> all = window()->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // The match is by class name, and the first one found in the window wins. With none,
        // gHelpBar stays null.
        if (w->inherits("nHelpBar")) {
            s.gHelpBar = w;
            break;
        }
    }
    if (m_provider == adoJet || m_provider == adoSQL) s.gDelimFecha = QStringLiteral("'");
}

// Key is written only when a row was chosen; an unknown catalogue or a cancelled window returns
// false and leaves the caller's value as it was.
bool nAdo::LocalizarClave(const QString& catalogo, const QString& restriccion, qint32& key)
{
    const int index = BuscaCatalogo(catalogo);
    if (index == 0) return false;
    frmCuenta f(window());
    f.iCatalogo = index;
    f.sRestriction = restriccion;
    const QString chosen = f.Execute(QString(), false, false);
    if (chosen.isEmpty()) return false;
    key = NewModule::lVal(chosen);
    return true;
}

bool nAdo::valueText(const QVariant& value, QString& text)
{
    text.clear();
    if (!value.isValid()) return true; // empty
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray: text = NewModule::quoteText(value.toString()); return true;
    case QMetaType::QDate:
        if (value.isNull()) return false;
        // A plain date is written with a midnight time, so 5 March 2024 becomes '2024-03-05
        // 00:00:00'.
        text = QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'");
        return true;
    case QMetaType::QDateTime:
        if (value.isNull()) return false;
        text = QLatin1Char('\'') + nConnection::isoDateTime(value.toDateTime()) + QLatin1Char('\'');
        return true;
    case QMetaType::Bool: text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0"); return true;
    case QMetaType::Double:
    // QString::number ignores the user's locale, so the decimal sign is a point as SQL needs.
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    case QMetaType::Float: text = QString::number(value.toDouble(), 'g', 15); return true;
    default:
        if (value.isNull() || !value.canConvert<QString>()) return false;
        text = value.toString();
        return true;
    }
}

// Call it once per column with the same statement string, which starts empty: the first call
// writes the skeleton and later ones extend it. An UPDATE gets no WHERE clause here, so the caller
// must append one before running it.
void nAdo::SQLmake(QString& statement, const QString& column, const QString& table, const QVariant& value,
                   int saveMode, bool changed)
{
    QString v;
    while (!valueText(value, v)) {
        // Null has no literal here. Any answer but retry leaves the statement as it was, without
        // this column.
        if (NewModule::ManejaError(QStringLiteral("nAdo"), QStringLiteral("SQLmake"),
                                   QStringLiteral("Uso no válido de Null"), 94) != NewModule::vbRetry)
            return;
    }
    const int mode = saveMode == sqlCurrentStatus ? NewModule::shared().gEsUpdate : saveMode;
    if (mode == sqlUpdate) {
        // Unchanged columns are left out of an UPDATE only; an INSERT takes the column whatever
        // this flag says. If no column changed, the statement is still empty at the end.
        if (!changed) return;
        if (statement.isEmpty())
            statement = QStringLiteral("UPDATE [") + table + QStringLiteral("] SET [") + column + QStringLiteral("] = ") + v;
        else
            statement += QStringLiteral(", [") + column + QStringLiteral("] = ") + v;
    } else if (mode == sqlInsert) {
        if (statement.isEmpty()) {
            statement = QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ([") + column +
                        QStringLiteral("]) VALUES (") + v + QStringLiteral(")");
        } else {
            // the new column goes first, its value first in the values list
            const qsizetype cols = statement.indexOf(QLatin1Char('('));
            if (cols < 0) return;
            statement.insert(cols + 1, QLatin1Char('[') + column + QStringLiteral("], "));
            // the values' "(" is the first one after the column list closes
            const qsizetype close = statement.indexOf(QLatin1Char(')'), cols);
            const qsizetype vals = close < 0 ? -1 : statement.indexOf(QLatin1Char('('), close);
            if (vals < 0) return;
            // Column and value both go in front, which keeps the two lists in step. Adding B = 2
            // to "INSERT INTO [T] ([A]) VALUES (1)" gives "INSERT INTO [T] ([B], [A]) VALUES (2,
            // 1)".
            statement.insert(vals + 1, v + QStringLiteral(", "));
        }
    } else {
        NewModule::MsgBox(QStringLiteral("Valor inválido de esUpdate = ") + QString::number(mode), NewModule::vbCritical,
                          QStringLiteral("Error del sistema"));
    }
}

bool nAdo::VerifyConnection()
{
    auto& s = NewModule::shared();
    nConnection* c = s.gCnn;
    if (!c) return false;
    // Uses the exclusive flag remembered from the last Connect, so the connection comes back in
    // the same mode.
    auto reopen = [&]() -> bool {
        if (c != &m_cnn) return false; // only this control knows how to open its own connection
        m_cnn.close();
        if (!openConnection(m_exclusive)) return false;
        s.gCnn = &m_cnn;
        return true;
    };
    if (!c->isOpen() && !reopen()) return false;
    // count(*) yields one row even for an empty table, so an invalid result means the query
    // failed, not that there is no data.
    const QString sql = QStringLiteral("Select count(*) from [Instalacion de Empresa]");
    // a working connection answers the query, whatever the table holds
    if (c->scalar(sql).isValid()) return true;
    // A connection can still report itself open after the server dropped it, so a failed query
    // leads to a reopen and one last try.
    if (!reopen()) return false;
    return s.gCnn->scalar(sql).isValid();
}

void nAdo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
}

void nAdo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 254, 249));
    p.setPen(QColor(51, 64, 124));
    // drawRect puts the right and bottom edges one pixel beyond the given size, so the rectangle
    // is reduced by one to keep the border inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Ado"));
}
