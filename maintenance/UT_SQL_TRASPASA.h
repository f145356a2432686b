#pragma once
// The transfer window: copies the open company to a new database of the other engine (an SQLite
// company to PostgreSQL, a PostgreSQL company to an SQLite file) and points its company menu
// entry there; the program goes on with the old database until the next login.
#include "maintenance/VentanaMantenimiento.h"

class nFrame;
class nText;

class UT_SQL_TRASPASA : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_SQL_TRASPASA(QWidget* parent = nullptr);

    // The company menu file the transfer updates (the program's unless a test says).
    void setMenu(const QString& archivo) { m_menu = archivo; }
    bool aSqlite() const { return m_aSqlite; }

    nFrame* Frame1 = nullptr;   // to PostgreSQL
    nFrame* Frame2 = nullptr;   // to SQLite
    nText* nServers = nullptr;
    nText* nUser = nullptr;
    nText* nPassword = nullptr;
    nText* nBD = nullptr;
    nText* nText1 = nullptr;

protected:
    bool Trabajo() override;
    bool cierraOtras() const override { return false; }
    bool cancelable() const override { return true; }
    bool reiniciable() const override { return true; }

private:
    void entrada(bool visible);

    bool m_aSqlite = false;
    QString m_menu;
};
