#pragma once
// Creates a control of the library from its ProgID text ("Trelmic.nText").
//
// Each control registers itself in its own .cpp file with one line:
//     TRELMIC_REGISTER_CONTROL(nGrid)
// which makes "Trelmic.nGrid" create `new nGrid(parent)`.
#include "nConnection.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class TRELMIC_EXPORT nControlFactory {
public:
    using Creator = std::function<QWidget*(QWidget* parent)>;
    // Adds (or replaces) the creator of a ProgID; always true (so it can initialise a static).
    static bool registerControl(const QString& progId, Creator creator);
    // The new control, or nullptr for an unknown ProgID (compared without regard to case).
    static QWidget* create(const QString& progId, QWidget* parent = nullptr);
    static QStringList progIds();
};

#define TRELMIC_REGISTER_CONTROL(Class)                                                                  \
    namespace {                                                                                          \
    const bool trelmicRegistered_##Class = nControlFactory::registerControl(                             \
        QStringLiteral("Trelmic." #Class), [](QWidget* parent) -> QWidget* { return new Class(parent); }); \
    }
