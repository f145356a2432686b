#pragma once
// The club access reader: the time-clock screen for a club whose members are kept as
// employees. An access is stored exactly as a punch; the screen adds the member's own data
// (expiry date, balance, note), a second photo and the list of earlier accesses.
#include "devices/terminales/PRO_LECTRJ.h"

class nGrid;

namespace kv::devices {

class PRO_LECTORCLUBES : public PRO_LECTRJ {
    Q_OBJECT
public:
    explicit PRO_LECTORCLUBES(QWidget* parent = nullptr);

    // Fills the grid with the member's earlier days with an entry, newest first.
    void CargarRetardos(long clave);

    QLabel *Label3, *Label4, *Image5, *lblUltimos;
    nGrid* nGrid1;

protected:
    void ReiniciaControles() override;
    void presentaFoto(long empleado) override;
    QString enPalabras(const QString& base) const override;
    void antesDeRepeticion(long emp) override { CargarRetardos(emp); }
    void datosPersona(nRecordset& rs) override;
    bool soloAcceso() const override { return true; }
};

} // namespace kv::devices
