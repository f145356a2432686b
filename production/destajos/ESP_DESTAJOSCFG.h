#pragma once
// The piecework configuration list with its ranges, and the two company settings of piecework.
#include "production/destajos/Destajos.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class nButton;
class nGrid;
class nLabel;
class nTabStrip;
class nText;

class ESP_DESTAJOSCFG : public QWidget {
    Q_OBJECT
public:
    explicit ESP_DESTAJOSCFG(QWidget* parent = nullptr);

    enum Columna { colGrupo = 1, colCcdp, colDescripcion, colPorc, colCat, colDisp2, colPuesto, colGrupoId, colCctoId, colDepId,
                   colPorc2, colDisp1Id, colDisp2Id, colPuestoId, colRangos, colUsuario, colModFecha, colId, kColumnas = colId };

    void Refill();
    void nGrid5_Click(long row);
    void nGrid5_Delete(long& row, bool& cancel);
    void nButton1_Click(int index);
    void nButton2_Click();

    nGrid* lista() const { return nGrid5; }
    nGrid* rangos() const { return nGrid1; }
    nText* concepto() const { return nText1; }
    nText* clases() const { return nText2; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nTabStrip* nTabStrip1;
    nGrid* nGrid5;
    nGrid* nGrid1;
    nButton* nButton1[2]{};
    nLabel* nLabel1;
    nLabel* lblUsuario;
    nText* nText1;
    nLabel* nLabel2;
    nText* nText2;
    nButton* nButton2;
};

// Adds or changes one configuration row.
class ESP_DESTAJOSCGFALTA : public QDialog {
    Q_OBJECT
public:
    explicit ESP_DESTAJOSCGFALTA(QWidget* parent = nullptr);
    // Shows the dialog for the row (id 0: a new one); true when it was saved.
    static bool Doit(kv::production::destajos::Config& c, QWidget* parent = nullptr);
    // Runs before the dialog shows (tests fill and save it here).
    static void setAlMostrar(std::function<void(ESP_DESTAJOSCGFALTA&)> f);

    void cargar(const kv::production::destajos::Config& c);
    bool Grabar();

    nText* grupo() const { return m_grupo; }
    nText* ccdp() const { return m_ccdp; }
    nText* puesto() const { return m_puesto; }
    nText* adicional(int n) const { return m_adicional[n - 1]; }
    nText* rango(int i) const { return nText2[i]; } // 0 .. 17

private:
    void cargaAdicionales();
    kv::production::destajos::Config m_c;
    nText* m_grupo;
    nText* m_ccdp;
    nText* m_puesto;
    nText* m_adicional[2]{};
    nText* nText2[18]{};
    nButton* m_grabar;
    nButton* m_cancelar;
};
