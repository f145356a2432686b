#pragma once
// The repair and upgrade window: rebuilds the company database with this program's schema,
// showing each table as it is copied. Opened by the user (program id UT_REPARA), by the login
// when the database's version differs (direct: it starts by itself and closes at the end), and by
// the home window's hidden repair button and the restore (Repara).
#include "maintenance/VentanaMantenimiento.h"

class UT_REPARAR : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_REPARAR(bool directo = false, QWidget* parent = nullptr);

    // Shows the window modally; in direct mode the repair starts at once and the window closes
    // when it ends.
    static void Doit(bool directo);
    // Runs the repair on the open company database; true when it was repaired.
    bool Repara();

    bool directo() const { return m_directo; }
    bool cancelado() const { return m_cancelado; }

protected:
    bool Trabajo() override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_directo;
    bool m_activada = false;
    bool m_cancelado = false;
};
