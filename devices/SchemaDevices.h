#pragma once
// Tables of the clocks and punch collection.
namespace kv::schema {
class Catalogue;
void registerDevices(Catalogue& cat);
} // namespace kv::schema
