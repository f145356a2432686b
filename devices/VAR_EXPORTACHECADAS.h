#pragma once
// Settings of the outside transfer database that the collection run exports punches to.
#include "devices/cConfigExportaChecadas.h"

#include <QWidget>

class nCheck;
class nLabel;
class nNavigation;
class nText;

namespace kv::devices {

class VAR_EXPORTACHECADAS : public QWidget {
    Q_OBJECT
public:
    explicit VAR_EXPORTACHECADAS(QWidget* parent = nullptr);

    void LoadData();
    // Validates, stores and reloads; false (the window stays in editing) when refused.
    bool SaveData();
    void Reporte(bool primera, bool ultima);
    void Habilitar(bool on);
    void resize(double, double) {}

    // A field changed: the strip switches to save and cancel.
    void doModificado();
    // The kind list was clicked or left.
    void aplicarTipo();
    void nNavigation1_Click(int boton);
    bool editando() const { return m_editando; }
    bool esSql() const;

    nCheck* nCheck1;
    nText* nText2;    // kind
    nText* ntext1[10]; // 0 company, 1 days, 2 path, 6 server, 7 user, 8 password, 9 database
    nLabel* lblDias;
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void modo(bool editando);
    bool m_editando = false;
    bool m_cargando = false;
    bool m_sql = false; // the kind the boxes are laid out for
};

} // namespace kv::devices
