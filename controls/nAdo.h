#pragma once
// The connection control: the host places one on its main window. Through it the host sets the
// company connection's settings, opens and closes the connection every control of the library
// works on, registers the catalogues the controls look up and publishes the shared colours,
// help form and switches.
//
// The database password lives in memory only: it is never stored with the window's
// properties, never part of the connection text and never written to a log.
#include "NewModule.h"
#include "nConnection.h"

#include <QColor>
#include <QVariantMap>
#include <QWidget>

class TRELMIC_EXPORT nAdo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool NewStyle READ NewStyle WRITE setNewStyle)
    Q_PROPERTY(QColor MainColor READ MainColor WRITE setMainColor)
    Q_PROPERTY(QString HelpBar READ HelpBar WRITE setHelpBar)
    Q_PROPERTY(bool DisplayErrors READ DisplayErrors WRITE setDisplayErrors)
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE setDateFormat)
    Q_PROPERTY(QString AdoSqlServer READ AdoSqlServer WRITE setAdoSqlServer)
    Q_PROPERTY(QString AdoSqlDatabase READ AdoSqlDatabase WRITE setAdoSqlDatabase)
    Q_PROPERTY(QString AdoJetDatabase READ AdoJetDatabase WRITE setAdoJetDatabase)
    Q_PROPERTY(QString AdoCnUsuario READ AdoCnUsuario WRITE setAdoCnUsuario)
    Q_PROPERTY(int AdoCnProvider READ AdoCnProvider WRITE setAdoCnProvider)

public:
    explicit nAdo(QWidget* parent = nullptr);
    ~nAdo() override;

    QString ErrorDescription; // description of the last connection error

    bool NewStyle() const { return NewModule::shared().gNewStyle; }
    void setNewStyle(bool v);
    QColor MainColor() const { return NewModule::shared().gMainColor; }
    void setMainColor(const QColor& c);
    QString HelpBar() const { return m_helpBar; }
    void setHelpBar(const QString& v);
    QObject* FormHelp() const { return NewModule::shared().gFormHelp; }
    // The host object offering Q_INVOKABLE QString Help(int helpId, int helpStatus).
    void setFormHelp(QObject* form);
    bool DisplayErrors() const { return NewModule::shared().gDisplayErrors; }
    void setDisplayErrors(bool v);
    QString DateFormat() const { return NewModule::shared().gDateFormat; }
    void setDateFormat(const QString& v);
    // Server engine: "host" or "host:port" (or "host,port").
    QString AdoSqlServer() const { return m_sqlServer; }
    void setAdoSqlServer(const QString& v) { m_sqlServer = v; }
    QString AdoSqlDatabase() const { return m_sqlDatabase; }
    void setAdoSqlDatabase(const QString& v) { m_sqlDatabase = v; }
    // File engine: the database file.
    QString AdoJetDatabase() const { return m_jetDatabase; }
    void setAdoJetDatabase(const QString& v) { m_jetDatabase = v; }
    QString AdoCnUsuario() const { return m_user; }
    void setAdoCnUsuario(const QString& v) { m_user = v; }
    int AdoCnProvider() const { return m_provider; }
    void setAdoCnProvider(int v);
    // Write only: kept in memory for Connect and VerifyConnection.
    void setAdoCnPassword(const QString& v) { m_password = v; }

    // Stored properties (names and defaults as the window keeps them; never the password).
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

    // ---- methods
    // Registers one catalogue; its index, 0 when the definition is rejected.
    int AddCatalogo(const QString& definition);
    // 1-based index of the catalogue registered under name; 0 after a box when none.
    int BuscaCatalogo(const QString& name);
    // Opens the connection with these settings and shares it; 0 or the provider's error number.
    long Connect(bool exclusive = false);
    // The connection text (without the password).
    QString ConnectionString() const;
    void Disconnect();
    // Finds the window's help bar and sets the date delimiter.
    void Inicializar();
    // Lets the user pick a row of a catalogue; true with the key written back.
    bool LocalizarClave(const QString& catalogo, const QString& restriccion, qint32& key);
    QString LocalizarCuenta() { return QString(); }
    // Adds one column and value to an INSERT or UPDATE under construction.
    void SQLmake(QString& statement, const QString& column, const QString& table, const QVariant& value,
                 int saveMode = sqlCurrentStatus, bool changed = true);
    // True when the shared connection answers a query (reopened once when needed).
    bool VerifyConnection();

    // The connection this control owns.
    nConnection& connection() { return m_cnn; }
    // Opens c on another database of the same server with this control's credentials (the
    // password never leaves the control). False for a file company.
    bool ConnectOther(nConnection& c, const QString& database) const;
    // Host and port of a server text "host", "host:port" or "host,port" (5432 when none is given).
    static void SplitServer(const QString& text, QString& host, int& port);
    // The SQL literal SQLmake writes for a value ("" for an empty one; false for Null).
    static bool valueText(const QVariant& value, QString& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool openConnection(bool exclusive);

    nConnection m_cnn;
    QString m_helpBar = QStringLiteral("nHelpBar1");
    QString m_sqlServer;
    QString m_sqlDatabase;
    QString m_jetDatabase;
    QString m_user;
    QString m_password; // memory only
    int m_provider = adoSQL;
    bool m_exclusive = false;
};
