#pragma once
// The record bar for catalogues keyed by a hierarchical account code ("01", "01 03", ...) in a
// table with a NIVEL column: the buttons, drawing, events and changed state of nBarra, with the
// record identified by Cuenta and the window's account-code entry (nCuenta) as its key field.
// Codes walk in text order; deleting an account deletes its sub-accounts too.
#include "nBarra.h"

class nCuenta;

class TRELMIC_EXPORT nBarraCuenta : public nBarra {
    Q_OBJECT
    Q_PROPERTY(QString Cuenta READ Cuenta WRITE setCuenta)
    Q_PROPERTY(QString Formato READ Formato WRITE setFormato)
public:
    // The access letters of buttons 1 to 12 (12, Grabar, counts only on a changed record).
    static constexpr const char* kAccessKeys = "IABCPNSULORG";

    explicit nBarraCuenta(QWidget* parent = nullptr);

    QString Cuenta() const { return m_cuenta; }
    void setCuenta(const QString& v);
    QString Formato() const { return m_formato; }
    void setFormato(const QString& v) { m_formato = v; }
    // When true, reading a record leaves the window's account-code entries alone.
    bool NotReloadCuenta = false;

    void InitData(const QVariant& start = QVariant()) override;
    void Reload() override;
    void doBoton(int button) override;
    bool doSave() override;
    // The button a typed character stands for (0 for none).
    int buttonForKey(QChar c) const;

    void readProperties(const QVariantMap& bag) override;
    QVariantMap writeProperties() const override;

    nCuenta* cuentaField();
    // Level of a code: one more than its blanks.
    static int levelOf(const QString& code) { return int(code.count(QLatin1Char(' '))) + 1; }

protected:
    QString userFilter(bool) const override { return QString(); }
    void loadCompanions(nRecordset& rs) override;
    QString defaultMsgCambio() const override;
    bool catalogueByTableToo() const override { return false; }
    void focusKeyField() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // "RTRIM(SUBSTR([K], 1, L)) = 'c'": the account and its sub-accounts
    QString underCode() const;
    QString condicionBaja() const override;
    void preguntaBaja(qlonglong rows, QString& text, QString& title) const override;
    void navigateCuenta(int button);
    void showSaveErrors(const QString& sql, long number, const QString& description);

    QString m_cuenta;
    QString m_formato;
    QPointer<nCuenta> m_cuentaField;
};
