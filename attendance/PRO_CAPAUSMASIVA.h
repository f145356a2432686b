#pragma once
// "Captura masiva de incidencias": one incidence kind, with the same times, comment and
// document, for the listed employees over a range of dates, or the deletion of their incidences
// in the range; all through the single-incidence save and delete.
#include "core/tCacheIncidencias.h"

#include <QDialog>
#include <array>

class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;

class PRO_CAPAUSMASIVA : public QDialog {
    Q_OBJECT
public:
    explicit PRO_CAPAUSMASIVA(QWidget* parent = nullptr);

    void FillGrid();
    // The checks, the question and the run of the process button; true when it ran.
    bool procesar();
    QList<long> empleados() const;

    nLabel* lblCaption = nullptr;
    std::array<nText*, 4> ntext1{};
    nText *ntext2 = nullptr, *nText3 = nullptr, *nText4 = nullptr, *nText5 = nullptr;
    nLabel* nLabel1 = nullptr;
    nCheck *nCheck1 = nullptr, *nCheck2 = nullptr;
    std::array<nText*, 14> stxt{};
    nGrid* nGrid1 = nullptr;
    nLabel* lblRegs = nullptr;
    std::array<nButton*, 3> nButton1{};

private:
    tCacheIncidencias m_cache;
};
