/*
 * A visitor goes through the fields that a component reports and overwrites the one whose name
 * matches, failing the test when no field has that name.
 */
#pragma once
// Sets an authored field the way loaded content would, through the component's Reflect.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"

namespace motion_tests {

template <class T>
void SetField(engine::Component& component, std::string_view name, T value) {
  struct Setter : engine::ReflectVisitor {
    std::string_view wanted;
    T* value = nullptr;
    bool found = false;
    void OnField(const char* fieldName, void* field, const engine::FieldType& type) override {
      if (fieldName != wanted) return;
      // Guards the cast below by comparing kinds. On a mismatch ASSERT_EQ returns from OnField, so
      // nothing is written and found stays false.
      ASSERT_EQ(static_cast<int>(type.kind), static_cast<int>(engine::FieldTypeOf<T>::Get().kind)) << "field " << wanted << " has another type: " << type.name;
      *static_cast<T*>(field) = *value;
      found = true;
    }
  } setter;
  setter.wanted = name;
  setter.value = &value;
  component.Reflect(setter);
  EXPECT_TRUE(setter.found) << "no field " << name;
}

}  // namespace motion_tests
