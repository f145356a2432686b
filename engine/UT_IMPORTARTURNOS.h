#pragma once
// "Importar horarios": loads rest-day and shift programming from an Excel workbook, translating
// schedule descriptions to shift keys through the list kept on the "Horarios" tab.
#include "engine/ImportarTurnos.h"

#include <QWidget>

class nButton;
class nFrame;
class nGrid;
class nNavigation;
class nTabStrip;
class nText;

class UT_IMPORTARTURNOS : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPORTARTURNOS(QWidget* parent = nullptr);

    nTabStrip* nTabStrip1;
    nText* RtxtBox1;
    nButton* Command1;
    nGrid* nGrid1;
    nButton* nButton1;
    nNavigation* nNavigation1;

    void cargarHorarios();
    void guardar();                              // "Guardar"
    QList<ImportarTurnos::Horario> horarios() const; // the list as it stands on the tab
    bool importar();                             // the import button
    bool importando() const { return m_importando; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_importando = false; // a run is under way: the window stays open and idle
};
