#pragma once
// Connection data of the outside PostgreSQL worker database and whether the synchronisation
// with it is active.
#include "devices/cConfigExportaChecadas.h"

#include <QWidget>

class nButton;
class nCheck;
class nText;

namespace kv::devices {

class VA_CATPOSTGRES : public QWidget {
    Q_OBJECT
public:
    explicit VA_CATPOSTGRES(QWidget* parent = nullptr);

    void LoadData();
    void SaveData();
    // "Probar": tries the connection with the boxes' values; nothing is stored.
    bool Probar();
    void resize(double, double) {}

    nText* ntext1[4];
    nCheck* nCheck1;
    nButton* nButton1; // test
    nButton* nButton2; // save

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void habilitar(bool on);
    cConfigPostgres m_config;
};

} // namespace kv::devices
