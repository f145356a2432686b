/*
 * Evaluates typed arithmetic by recursive descent and shows the result in a small dialog. Evaluar
 * runs a Parser over the text: expr adds terms, term multiplies factors, and factor reads a sign,
 * a number or a parenthesis that leads back to expr. They share one position and one ok flag, and
 * an error clears the flag without stopping the parse, so the value means nothing until Evaluar
 * has checked both.
 */
#include "app/Calculadora.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace {
struct Parser {
    QString s;
    int i = 0;
    bool ok = true;
    void blank() { while (i < s.size() && s.at(i).isSpace()) ++i; }
    bool eat(QChar c)
    {
        blank();
        if (i < s.size() && s.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    }
    double factor()
    {
        if (eat(QLatin1Char('-'))) return -factor();
        if (eat(QLatin1Char('+'))) return factor();
        if (eat(QLatin1Char('('))) {
            const double v = expr();
            if (!eat(QLatin1Char(')'))) ok = false;
            return v;
        }
        blank();
        const int start = i;
        while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.') || s.at(i) == QLatin1Char(','))) ++i;
        // Commas are dropped wherever they stand, so 1,200 reads as 1200. An empty run, as after
        // "2*", fails the conversion and clears ok.
        QString num = s.mid(start, i - start);
        num.remove(QLatin1Char(','));
        bool good = false;
        const double v = num.toDouble(&good);
        if (!good) ok = false;
        return v;
    }
    double term()
    {
        // Works from left to right: 8/4*2 gives 4, not 1.
        double v = factor();
        for (;;) {
            if (eat(QLatin1Char('*'))) v *= factor();
            else if (eat(QLatin1Char('/'))) {
                const double d = factor();
                if (d == 0) ok = false;
                else v /= d;
            } else return v;
        }
    }
    double expr()
    {
        double v = term();
        for (;;) {
            if (eat(QLatin1Char('+'))) v += term();
            else if (eat(QLatin1Char('-'))) v -= term();
            else return v;
        }
    }
};
} // namespace

double Calculadora::Evaluar(const QString& expression, bool* ok)
{
    Parser p;
    p.s = expression;
    const double v = p.expr();
    p.blank();
    // The position check rejects leftovers, as in "2 3", where parsing ends after the 2; isfinite
    // rejects results that overflowed.
    const bool good = p.ok && p.i == p.s.size() && !expression.trimmed().isEmpty() && std::isfinite(v);
    if (ok) *ok = good;
    return good ? v : 0;
}

Calculadora::Calculadora(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    auto* lay = new QVBoxLayout(this);
    m_expr = new QLineEdit(this);
    m_expr->setPlaceholderText(QStringLiteral("Operación, por ejemplo (8.5 * 3) + 1,200"));
    m_result = new QLabel(this);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(m_expr);
    lay->addWidget(m_result);
    connect(m_expr, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const double v = Evaluar(m_expr->text(), &ok);
        m_result->setText(ok ? QLocale().toString(v, 'f', 4) : QStringLiteral("Operación no válida"));
    });
}
