#pragma once
// The automatic correction window: its fields (employees, time interpolation with minutes at the
// entry and at the exit, and a choice between generating and correcting movements) have no
// processing behind them yet; both of its buttons only close it, writing nothing.
#include <QDialog>
#include <array>

class nButton;
class nCheck;
class nLabel;
class nText;
class QRadioButton;

class UT_GENAUTOMATICA : public QDialog {
    Q_OBJECT
public:
    explicit UT_GENAUTOMATICA(QWidget* parent = nullptr);

    nText* nEmpleados = nullptr;
    nCheck* nInterpolar = nullptr;
    std::array<nText*, 2> nMinutos{}; // at the entry, at the exit
    std::array<QRadioButton*, 2> Option1{}; // generate missing movements, correct existing ones
    std::array<nButton*, 2> nButton1{};
};
