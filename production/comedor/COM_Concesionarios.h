#pragma once
// The canteen concessionaires: name, ticket printer, dish of the day, the two deduction
// concepts, the active mark and the program users who work its point of sale.
#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nText;

namespace kv::production {

class COM_Concesionarios : public QWidget {
    Q_OBJECT
public:
    explicit COM_Concesionarios(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Alta(qint32& siguiente);
    void UsuariosDisponibles();
    void LlenaListaImpresoras();
    // Moves the selected row (or every row) from one grid to the other.
    void Mueve(nGrid* de, nGrid* a, bool todos);

    nBarra* barra() const { return nBarra1; }
    nText* nText1;
    nText* nText2;
    nText* nText3;
    nText* nText4;
    nText* nText5;
    nText* nText6;
    nCheck* nCheck1;
    nGrid* nGrid1;
    nGrid* nGrid2;
    nButton* nButton1[4]; // ">", ">>", "<", "<<"
    nFrame* frLabel;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ponUsuarios(nGrid* g, const QString& lista);
    nBarra* nBarra1;
    nLabel* lblComidaDia;
    nLabel* lblDeduccionAlimento;
    nLabel* lblDeduccionGeneral;
};

} // namespace kv::production
