#pragma once
// The canteen's daily limits per payroll type: one editable limit per payroll of the catalogue.
#include <QWidget>

class nGrid;
class nNavigation;

namespace kv::production {

class COM_Limites : public QWidget {
    Q_OBJECT
public:
    explicit COM_Limites(QWidget* parent = nullptr);

    enum Columna { ColClave = 1, ColNombre = 2, ColLimite = 3 };
    void Leer();
    bool Grabar();
    void nNavigation1_Click(int boton);

    nGrid* nGrid1;
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kv::production
