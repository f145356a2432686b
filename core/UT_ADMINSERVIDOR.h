#pragma once
// The administrator's connection: the user and password of a database server role that may
// create roles, and the server's maintenance database it connects to (never a company's, whose
// owner could have set what that connection runs), asked when the program must make or change a
// role of the server (the SQL console's) that the company's own user may not. Used once and
// never kept.
#include <QDialog>
#include <functional>

class nButton;
class nLabel;
class nText;

namespace kv {

struct CuentaServidor {
    QString usuario;
    QString clave;
    QString base; // empty: the server's own "postgres"
};

// Shows the dialog with why it is asked; false when the user cancelled. Without a screen, and
// no answerer set, nobody can answer: false.
bool pideAdministradorServidor(const QString& motivo, CuentaServidor& cuenta);

// Replaces the screen (tests, unattended runs): receives the reason, fills the account and
// returns whether it was given.
using AdministradorAnswerer = std::function<bool(const QString& motivo, CuentaServidor& cuenta)>;
void setAdministradorAnswerer(AdministradorAnswerer answerer);

} // namespace kv

class UT_ADMINSERVIDOR : public QDialog {
    Q_OBJECT
public:
    explicit UT_ADMINSERVIDOR(const QString& motivo, QWidget* parent = nullptr);

    nText* usuario() const { return m_usuario; }
    nText* clave() const { return m_clave; }
    nText* base() const { return m_base; }

private:
    nLabel* m_motivo = nullptr;
    nText* m_usuario = nullptr;
    nText* m_clave = nullptr;
    nText* m_base = nullptr;
    nButton* m_aceptar = nullptr;
    nButton* m_cancelar = nullptr;
};
