#pragma once
// The dishes of the signed-in user's concessionaire: description, prices, active mark and the
// subsidies that apply.
#include "production/comedor/Comedor.h"

#include <QWidget>

class nBarra;
class nCheck;
class nFrame;
class nGrid;
class nRecordset;
class nText;

namespace kv::production {

class COM_Platillos : public QWidget {
    Q_OBJECT
public:
    explicit COM_Platillos(const comedor::Concesionario& con, QWidget* parent = nullptr);
    // The window of the signed-in user's concessionaire; none (after the message) without one.
    static QWidget* crear();

    enum Mueve { Primero, Ultimo, Siguiente, Anterior };
    bool Navega(Mueve m);
    void LlenarGridSubsidios();
    void LlenaCampos(const nRecordset& rs);
    void LimpiarCampos();
    void nText1_Validar();
    void Alta();
    void Grabar(bool& cancel);
    void Baja();
    void NetoDesdePrecio();
    void nGrid1_DblClick(long row);

    nBarra* barra() const { return nBarra1; }
    int concesionario() const { return m_con.clave; }
    nText* nText1;
    nText* nText2;
    nText* nText3;
    nText* nText4;
    nText* nText5;
    nText* nText6;
    nText* nText7;
    nCheck* nCheck1;
    nGrid* nGrid1;
    nFrame* frLabel;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    comedor::Concesionario m_con;
    nBarra* nBarra1;
};

} // namespace kv::production
