#pragma once
// The record maintenance bar: eleven buttons with which a catalogue window browses its table in
// key order, creates, deletes and saves records. After each read the window's bound fields
// (nText, nCheck) load themselves from the row; the host completes reads and saves through the
// Leer and Grabar events. In manual mode the buttons only raise events.
//
// Events whose name is also a member's name carry the suffix "Event" (HelpIdEvent).
#include "NewModule.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class nGrid;
class nText;

class TRELMIC_EXPORT nBarra : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 Registro READ Registro WRITE setRegistro)
    Q_PROPERTY(QString MsgCambio READ MsgCambio WRITE setMsgCambio)
    Q_PROPERTY(QString MsgBaja READ MsgBaja WRITE setMsgBaja)
    Q_PROPERTY(bool Modificado READ Modificado WRITE setModificado)
    Q_PROPERTY(bool ManualLocalizar READ ManualLocalizar WRITE setManualLocalizar)
    Q_PROPERTY(bool ManualBaja READ ManualBaja WRITE setManualBaja)
    Q_PROPERTY(bool Manual READ Manual WRITE setManual)
    Q_PROPERTY(int HelpId READ HelpId WRITE setHelpId)
    Q_PROPERTY(QVariant HelpStatus READ HelpStatus WRITE setHelpStatus)
    Q_PROPERTY(bool EnableLocalizar READ EnableLocalizar WRITE setEnableLocalizar)
    Q_PROPERTY(bool EnableImprimir READ EnableImprimir WRITE setEnableImprimir)
    Q_PROPERTY(bool EnableBaja READ EnableBaja WRITE setEnableBaja)
    Q_PROPERTY(bool EnableAlta READ EnableAlta WRITE setEnableAlta)
    Q_PROPERTY(QString AdoTabla READ AdoTabla WRITE setAdoTabla)
public:
    static constexpr int kButtons = 11;
    static constexpr int kButtonW = 45;
    static constexpr int kButtonH = 41;

    explicit nBarra(QWidget* parent = nullptr);
    ~nBarra() override;

    qint32 Registro() const { return m_registro; }
    void setRegistro(qint32 v);
    QString MsgCambio() const { return m_msgCambio; }
    void setMsgCambio(const QString& v) { m_msgCambio = v; }
    QString MsgBaja() const { return m_msgBaja; }
    void setMsgBaja(const QString& v) { m_msgBaja = v; }
    bool Modificado() const { return m_modificado; }
    void setModificado(bool v);
    bool ManualLocalizar() const { return m_manualLocalizar; }
    void setManualLocalizar(bool v) { m_manualLocalizar = v; }
    bool ManualBaja() const { return m_manualBaja; }
    void setManualBaja(bool v) { m_manualBaja = v; }
    bool Manual() const { return m_manual; }
    void setManual(bool v) { m_manual = v; }
    int HelpId() const { return m_helpId; }
    void setHelpId(int v) { m_helpId = v; }
    QVariant HelpStatus() const { return m_helpStatus == 0 ? QVariant() : QVariant(m_helpStatus); }
    void setHelpStatus(const QVariant& v) { m_helpStatus = NewModule::lVal(v.toString()); }
    bool EnableLocalizar() const { return m_enableLocalizar; }
    void setEnableLocalizar(bool v);
    bool EnableImprimir() const { return m_enableImprimir; }
    void setEnableImprimir(bool v);
    bool EnableBaja() const { return m_enableBaja; }
    void setEnableBaja(bool v);
    bool EnableAlta() const { return m_enableAlta; }
    void setEnableAlta(bool v);
    QString AdoTabla() const { return m_adoTabla; }
    void setAdoTabla(const QString& v);

    // methods
    virtual void InitData(const QVariant& start = QVariant());
    void MoveFirst() { doBoton(5); }
    void MovePrevious() { doBoton(6); }
    void MoveNext() { doBoton(7); }
    void MoveLast() { doBoton(8); }
    virtual void Reload();
    void Refresh();
    // Asks whether to save a changed record; false when the user chose to save and the save
    // failed (the edits stay and the action that asked stops). A row still open in a grid of the
    // window is part of the record: saved, it ends first as Tab would; dropped, or when the
    // record was not changed, it is given back, so that the next record never gets it.
    bool ChecaModificado();
    void EnableMODIFICAR(bool enabled);
    // The action of one button (1 to 11), as a press, Enter or a method runs it.
    virtual void doBoton(int button);
    // Saves the record shown; true on success.
    virtual bool doSave();

    // ---- stored properties as the window keeps them (a value equal to its default is left out)
    virtual void readProperties(const QVariantMap& bag);
    virtual QVariantMap writeProperties() const;

    // state for the host and tests
    bool buttonEnabled(int button) const { return button >= 1 && button <= kButtons && m_enabled[button]; }
    int selectedButton() const { return m_selected; }
    int direction() const { return m_direction; }
    long recordCount() const { return m_count; }
    int catalogIndex() const { return m_catalogo; }
    // True while the record shown was not found in the table (a record being created).
    bool isNewRecord() const { return m_new; }
    nText* keyField();
    // The key column of the bound catalogue ("" without one).
    QString keyColumn() const { return m_catalogo > 0 ? K() : QString(); }
    // The user filter of the key field as a condition: " WHERE " / " AND " + filter, or "".
    virtual QString userFilter(bool where) const;
    QString lastSql() const { return m_lastSql; }
    QRect buttonRect(int button) const { return QRect((button - 1) * kButtonW, 0, kButtonW, kButtonH); }

signals:
    void Imprimir();
    void Siguiente();
    void Anterior();
    void Ultimo();
    void Primero();
    void Records(qint32& iRecords);
    void Baja(bool& Cancel);
    void Cancel();
    void Cambio();
    void Leer(nRecordset& rstData, int& esUpdate);
    void Localizar();
    void Otro();
    void Grabar(QString& ssql, int& esUpdate, bool& Cancel);
    void Alta(qint32& NextCve);
    void HelpIdEvent(int& iHelp);
    void HelpText(QString& sHelp);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

protected:
    // Held through a button's action: when the outermost one ends, NewModule::actionDone is told.
    class ActionScope {
    public:
        explicit ActionScope(int button);
        ~ActionScope();
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;

    private:
        int m_button;
    };

    bool usable() const;
    bool dbReady() const { return !m_manual && m_catalogo > 0 && usable(); }
    QString T() const;
    QString K() const;
    QString n() const { return QString::number(m_registro); }
    void clearModified();
    void showErrors(const QString& title);
    bool openNav(const QString& sql);
    void navigate(int button);
    void doLeer(nRecordset& rs);
    // After the bound fields loaded the row and before Leer is raised.
    virtual void loadCompanions(nRecordset&) {}
    virtual QString defaultMsgCambio() const;
    // Catalogue look-up on AdoTabla; the record bar also accepts the table's name.
    virtual bool catalogueByTableToo() const { return true; }
    void UpdateRecords();
    // Button 3 on a catalogue: the condition of the rows deleted and the question asked first.
    void borrarRegistro();
    virtual QString condicionBaja() const;
    virtual void preguntaBaja(qlonglong rows, QString& text, QString& title) const;
    void buscaCatalogo();
    int buttonAt(const QPoint& p) const;
    virtual void focusKeyField();
    void closeWindow();
    long nextFreeKey();
    // The grids of the bar's window with a row open.
    QList<nGrid*> openRows() const;
    // Ends each open row as Tab would; false, the row open where it was refused (the window
    // said why), when one did not end.
    bool endOpenRows();
    // Gives each open row back as it was before it was opened.
    void dropOpenRows();

    qint32 m_registro = 0;
    QString m_msgCambio, m_msgBaja;
    bool m_modificado = false;
    bool m_manualLocalizar = false, m_manualBaja = false, m_manual = false;
    int m_helpId = 0;
    qint32 m_helpStatus = 0;
    bool m_enableLocalizar = true, m_enableImprimir = true, m_enableBaja = true, m_enableAlta = true;
    QString m_adoTabla;
    bool m_editAllowed = true;

    int m_catalogo = 0;
    std::unique_ptr<nRecordset> m_rs;
    int m_direction = 0;
    long m_count = 0;
    bool m_new = false;
    QPointer<nText> m_keyField;
    bool m_keySearched = false;
    bool m_enabled[kButtons + 1];
    int m_selected = 0, m_hover = 0, m_lastPressed = 0;
    bool m_hasFocus = false;
    bool m_endingRows = false;
    QString m_lastSql;
};
