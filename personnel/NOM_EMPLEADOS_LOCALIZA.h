#pragma once
// "Localizar empleados": the modal employee search of the employee windows and the capture
// windows. LocalizaEmpleados does the search; the dialog keeps the mode and the chosen row.
#include "personnel/LocalizaEmpleados.h"

#include <QDialog>
#include <functional>

class nBarra;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;

namespace kv::personnel {

class NOM_EMPLEADOS_LOCALIZA : public QDialog {
    Q_OBJECT
public:
    explicit NOM_EMPLEADOS_LOCALIZA(QWidget* parent = nullptr);
    ~NOM_EMPLEADOS_LOCALIZA() override;

    // Shows the search modally. True unless the user cancelled; the outputs are the chosen
    // employee's (number 0 and empty texts when none was chosen). In the name mode the three
    // identifiers come back empty.
    static bool Doit(long& numero, QString& nombre, QString& curp, QString& rfc, QString& imss, QWidget* parent = nullptr);
    // The employee search of a record bar: the employee chosen (through `busqueda` when given,
    // else this dialog) becomes the bar's record. The bar reads within the user's filter: an
    // employee outside it leaves the bar where it was. True when an employee was chosen.
    static bool LocalizarEnBarra(nBarra* barra, const std::function<long()>& busqueda, QWidget* parent = nullptr);

    // Runs the search with a text and fills the grid.
    void Buscar(const QString& texto);
    // Takes the grid's current row (nothing when it holds no employee) and closes.
    void Selecciona();
    // Chooses a search mode (its box), as a click on it.
    void nCheck1_Click(int modo);
    // Esc or the cancel button: nothing chosen, and Doit answers false. Closed otherwise (by
    // the window manager), Doit answers true with number 0.
    void cancelar();
    int modo() const { return m_modo; }
    bool cancelado() const { return m_cancelado; }
    long numero() const { return m_numero; }

    nLabel* lblCaption;
    nCheck* nCheck1[4];
    nText* nText1;
    nButton* nButton2;
    nGrid* nGrid1;
    nLabel* lblRegistros;
    nButton* nButton1[2]; // accept, cancel

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void InicializaGrid();

    int m_modo = 0;
    bool m_cancelado = false;
    long m_numero = 0;
    QString m_nombre, m_curp, m_rfc, m_imss;
};

} // namespace kv::personnel
