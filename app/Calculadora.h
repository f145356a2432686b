#pragma once
// The frame's calculator: type an expression (+ - * / and parentheses), Enter gives the result.
#include <QDialog>

class QLineEdit;
class QLabel;

class Calculadora : public QDialog {
    Q_OBJECT
public:
    explicit Calculadora(QWidget* parent = nullptr);
    // Value of an expression; ok false when it is not one.
    static double Evaluar(const QString& expression, bool* ok);

private:
    QLineEdit* m_expr = nullptr;
    QLabel* m_result = nullptr;
};
