/* Returns the constant that the module test expects from the symbol "answer". */
int answer(void) {
    return 42;
}
