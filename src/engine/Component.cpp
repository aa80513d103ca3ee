/*
 * Passes a component's requests on to its node, its class's operation table and the game. Names
 * are looked up before anything runs or is scheduled, so an unknown one is logged with the node's
 * path at the time of the request. Everything except the memory operators needs the component to
 * be on a node, as node_ and info_ start out null.
 */
#include "Component.hpp"

#include "ClassInfo.hpp"
#include "Game.hpp"
#include "Node.hpp"
#include "SmallBlockPool.hpp"
#include "engine/Log.hpp"

namespace engine {

void* Component::operator new(std::size_t size) {
    return SmallBlockPool::allocate(size);
}

void* Component::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Component::operator delete(void* block, std::size_t size) noexcept {
    // The pool needs the size the block was allocated with; the virtual destructor provides that
    // of the whole object even when deleting through a Component pointer.
    SmallBlockPool::release(block, size);
}

// The unsized form: clang leaves sized deallocation off unless asked.
void Component::operator delete(void* block, std::size_t /*size*/,
                                std::align_val_t alignment) noexcept {
    ::operator delete(block, alignment);
}

Game& Component::game() const {
    return node_->game();
}

const ObjectTable& Component::object_table() const {
    return node_->object_table();
}

Log& Component::log() const {
    return node_->game().log();
}

bool Component::call(std::string_view operation, float argument) {
    const OperationInfo* op = info_->operation(operation);
    if (!op) {
        log().error(info_->name + " on " + node_->path() + " has no operation \"" +
                    std::string(operation) + "\"");
        return false;
    }
    op->call(*this, argument);
    return true;
}

CallHandle Component::invoke(std::string_view operation, float delay) {
    // The negative interval stands for a call that does not repeat.
    return invoke_repeating(operation, delay, -1);
}

CallHandle Component::invoke_repeating(std::string_view operation, float delay, float interval) {
    const OperationInfo* op = info_->operation(operation);
    if (!op) {
        log().error(info_->name + " on " + node_->path() + " cannot invoke unknown operation \"" +
                    std::string(operation) + "\"");
        return {};
    }
    return game().schedule(*this, *op, delay, interval);
}

void Component::cancel_invoke(std::string_view operation) {
    game().cancel(*this, operation);
}

bool Component::is_invoking(std::string_view operation) const {
    return game().is_scheduled(*this, operation);
}

} // namespace engine
