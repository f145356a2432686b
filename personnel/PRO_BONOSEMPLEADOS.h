#pragma once
// Who receives the quality bonus: the user's employees who receive it on the left, those who do
// not on the right, moved one at a time; Aceptar stores the change in one transaction.
#include <QDialog>

class nButton;
class nGrid;
class nLabel;

namespace kv::personnel {

class PRO_BONOSEMPLEADOS : public QDialog {
    Q_OBJECT
public:
    explicit PRO_BONOSEMPLEADOS(QWidget* parent = nullptr);

    enum Col { ColEmpleado = 1, ColNombre, ColCcDp };

    nGrid* nGrid1; // receive it
    nGrid* nGrid2; // do not
    nButton* nButton1; // "Excluir >"
    nButton* nButton2; // "< Incluir"
    nButton* nAceptar;
    nButton* nCancelar;

    // Moves the employee of a row from one list to the other.
    void excluir(long fila);
    void incluir(long fila);
    // Stores the right-hand list as the employees without the bonus; closes on success.
    bool aceptar();

private:
    static void mover(nGrid* de, nGrid* a, long fila);
};

} // namespace kv::personnel
