#pragma once
// The automatic correction window: its fields have no processing behind them yet; both of its
// buttons only close it.
#include <QDialog>
#include <array>

class nButton;
class nCheck;
class nLabel;
class nText;

class UT_GENAUTOMATICA : public QDialog {
    Q_OBJECT
public:
    explicit UT_GENAUTOMATICA(QWidget* parent = nullptr);

    nText* nEmpleados = nullptr;
    nCheck* nInterpolar = nullptr;
    std::array<nText*, 2> nMinutos{}; // at the entry, at the exit
    std::array<nButton*, 2> nButton1{};
};
