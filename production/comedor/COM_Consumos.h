#pragma once
// The canteen's cash desk: the employee who takes the food, the dishes, the balance and the
// subsidy shown, and the save of the sale with its ticket.
#include "production/comedor/Comedor.h"
#include "production/comedor/VentaComedor.h"

#include <QDate>
#include <QWidget>
#include <memory>

class QLabel;
class QTimer;
class nFrame;
class nGrid;
class nLabel;
class nNavigation;
class nText;
class tCacheCCostos;

namespace kv::production {

class COM_Consumos : public QWidget {
    Q_OBJECT
public:
    explicit COM_Consumos(const comedor::Concesionario& con, QWidget* parent = nullptr);
    ~COM_Consumos() override;
    static QWidget* crear();

    enum Columna { ColCodigo = 1, ColDescripcion = 2, ColCantidad = 3, ColPrecio = 4, ColTotal = 5 };
    void VerificaEmpleado();
    // The dish of a row by its code; false when refused (inactive dish, unknown code).
    bool PonPlatillo(long row, long codigo);
    void PonCantidad(long row, double cantidad);
    // The edit frame's dish code: an empty code ends the entry (the bar's save takes the focus);
    // otherwise the boxes take the dish. False when refused.
    bool platilloEnMarco(long codigo);
    // The stop after the edit boxes: the edited row takes them (false, focus back to the box to
    // fill, without a code or a quantity). The grid then edits the next row unless `fin`.
    bool terminarRenglon(bool fin = false);
    // The stop before the edit boxes: drops the row edit.
    void cancelarRenglon();
    // The edit frame's boxes over the grid columns.
    void resize(int anchoEscala = 0, int altoEscala = 0);
    bool BorraRenglon(long row);
    void CalcuarTotalConsumo();
    void Cancelar();
    comedor::VentaComedor::Resultado Grabar();
    void LimpiarCampos();
    void sinFoto();
    // One tick of the desk's clock.
    void Reloj();
    QDate fechaVenta() const { return m_fecha; }

    nText* nText1;
    nLabel* nLabel1;
    nText* nText2;
    nText* nText3;
    nLabel *lblCcto, *lblDepto, *lblLimite, *lblSaldo, *lblSubsidio, *lblTotal;
    QLabel* sFoto;
    nLabel* lbVigente;
    nGrid* nGrid1;
    nFrame* nFrame1;
    // nEdit[1..5] edit columns 1 to 5; nEdit[0] and nEdit[6] are the stops around them.
    nText* nEdit[7];
    nNavigation* nNavigation1;
    nText* nText4;
    nLabel *lblConcesionario, *lblUsuario, *slblHora, *lblFecha;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    comedor::Concesionario m_con;
    comedor::VentaComedor m_venta;
    std::unique_ptr<tCacheCCostos> m_cache;
    QDate m_fecha;
    QString m_fotos;
    QString m_avisoFotos; // why no photo can show, in the photo's place
    long m_nomina = 0;
    QTimer* tmrSec;
};

} // namespace kv::production
