// fw_layer_check SOURCE_ROOT MATRIX: exits 0 when every include below SOURCE_ROOT keeps to
// the matrix, 1 (each offending include on standard error) when one does not, 2 when the
// arguments or the matrix are wrong.

#include "LayerCheck.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fw_layer_check SOURCE_ROOT MATRIX\n";
        return 2;
    }
    std::ifstream matrix_file(argv[2]);
    if (!matrix_file) {
        std::cerr << "fw_layer_check: cannot read the matrix " << argv[2] << "\n";
        return 2;
    }
    std::ostringstream matrix;
    matrix << matrix_file.rdbuf();
    try {
        const auto violations = layers::LayerCheck::from_text(matrix.str()).check_tree(argv[1]);
        for (const auto& v : violations)
            std::cerr << v.where << ": " << v.message << "\n";
        if (!violations.empty()) {
            std::cerr << "fw_layer_check: " << violations.size()
                      << " include(s) against the layers\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "fw_layer_check: " << e.what() << "\n";
        return 2;
    }
    std::cout << "fw_layer_check: every include keeps to the layers\n";
    return 0;
}
