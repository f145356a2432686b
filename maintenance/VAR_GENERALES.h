#pragma once
// "Parámetros generales": the company-wide folders of the maintenance utilities (REGISTRO, user 0):
// the task administrator's folder and the server backup folders and wait.
#include <QDialog>
#include <array>

class nButton;
class nFrame;
class nText;

class VAR_GENERALES : public QDialog {
    Q_OBJECT
public:
    explicit VAR_GENERALES(QWidget* parent = nullptr);

    // The keys in the order of the boxes.
    static const std::array<QString, 4>& Claves();

    // Reads the settings into the boxes; writes the boxes back (false when one could not be
    // written, after saying so).
    void Leer();
    bool Grabar();

    nFrame* Frame1 = nullptr; // "Directorio del administrador de tareas"
    nFrame* Frame2 = nullptr; // "Respaldos"
    std::array<nText*, 4> txtVar{};
    nButton* cmdAceptar = nullptr;
    nButton* cmdCancelar = nullptr;
};
