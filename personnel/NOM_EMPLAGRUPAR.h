#pragma once
// "Selección de agrupadores": two lists, the chosen groupers and the others, over a grouper
// selection text (SeleccionAgrupadores keeps the rules).
#include "personnel/SeleccionAgrupadores.h"

#include <QDialog>

class nButton;
class nGrid;
class nLabel;

namespace kv::personnel {

class NOM_EMPLAGRUPAR : public QDialog {
    Q_OBJECT
public:
    explicit NOM_EMPLAGRUPAR(QWidget* parent = nullptr);

    // Shows the picker modally over the text; when the user accepted a different text, seleccion
    // receives it and modificado is true; otherwise seleccion is unchanged.
    static void Doit(QString& seleccion, bool& modificado, QWidget* parent = nullptr);

    // Sets the text being edited and fills both lists.
    void iniciar(const QString& seleccion);
    // Add (0) / remove (1) the current row, add all (2), remove all (3).
    void nButton1_Click(int index);
    // Accept (1); the second button (2) restores the text while it differs, else closes.
    void nBtnAccion_Click(int index);
    // Adds the grouper of a row of the not-chosen list / removes one of the chosen list; an
    // empty row stands for the nearest filled row above it.
    void agregarFila(long fila);
    void quitarFila(long fila);
    const SeleccionAgrupadores& seleccion() const { return m_sel; }
    bool aceptado() const { return m_aceptado; }

    nLabel* lblCaption;
    nGrid* nGrid1; // chosen
    nGrid* nGrid2; // not chosen
    nButton* nButton1[4];
    nButton* nBtnAccion[3]; // 1 accept, 2 cancel / exit (0 unused)

private:
    void Leer();
    int claveDe(nGrid* g, long fila) const;

    SeleccionAgrupadores m_sel;
    bool m_hayCatalogo = false;
    bool m_aceptado = false;
};

} // namespace kv::personnel
