#pragma once
// The modal authorisation-key prompt.
#include <QDialog>
#include <functional>

class QLineEdit;

class UT_PWNOCUENTA : public QDialog {
    Q_OBJECT
public:
    explicit UT_PWNOCUENTA(QWidget* parent = nullptr);
    // Shows the prompt and returns the typed key; cancel is true when the user cancelled.
    static QString Doit(bool& cancel);
    // Replaces the screen (tests, unattended runs): returns the key, sets cancel.
    using Answerer = std::function<QString(bool& cancel)>;
    static void setAnswerer(Answerer a);

private:
    QLineEdit* m_clave = nullptr;
};
